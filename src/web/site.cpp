#include "site.h"

#include "analysistexts.h"
#include "bytetail.h"
#include "charts.h"
#include "detailview.h"
#include "formatting.h"
#include "lapstats.h"
#include "listboard.h"
#include "offered.h"
#include "pageframe.h"
#include "ranking.h"
#include "record.h"
#include "reportrows.h"
#include "shortstring.h"
#include "siteescape.h"
#include "sitetexts.h"
#include "svgcanvas.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <numeric>
#include <string_view>

namespace qbx {

namespace {

const QString styleSheet = QStringLiteral(R"css(:root { color-scheme: light; }
body { margin: 0 auto; padding: 0 1rem 2rem; max-width: 80rem; font-family: "Liberation Sans", Arial, Helvetica, sans-serif; font-size: 1rem; line-height: 1.4; color: #111; background: #fff; }
header { border-bottom: 3px solid #0a6b75; margin-bottom: 1rem; }
h1 { font-size: 1.5rem; margin: 1rem 0 0.25rem; color: #0a4f57; }
h2 { font-size: 1.2rem; margin: 1.5rem 0 0.5rem; }
p { margin: 0.25rem 0; }
nav ul { list-style: none; margin: 0.5rem 0; padding: 0; display: flex; flex-wrap: wrap; gap: 0.25rem 0.5rem; }
nav a { display: inline-block; padding: 0.35rem 0.6rem; border: 1px solid #0a6b75; border-radius: 0.3rem; text-decoration: none; color: #0a4f57; }
nav a:hover, nav a:focus { background: #e3f2f3; }
.links li { margin: 0.35rem 0; }
.scroll { overflow-x: auto; -webkit-overflow-scrolling: touch; margin: 0.25rem 0 1rem; }
table { border-collapse: collapse; white-space: nowrap; }
th, td { border: 1px solid #b8c4c6; padding: 0.3rem 0.55rem; text-align: right; vertical-align: top; }
th { background: #dfeced; font-weight: bold; text-align: center; }
td.text, th[scope="row"] { text-align: left; }
tbody tr:nth-child(even) { background: #f4f8f8; }
a { color: #0a4f57; }
.charts { display: flex; flex-wrap: wrap; gap: 0.5rem 1rem; margin: 0.25rem 0 1rem; }
svg.chart { max-width: 100%; height: auto; border: 1px solid #b8c4c6; background: #fff; }
.note { color: #555; font-size: 0.9rem; }
footer { margin-top: 2rem; border-top: 1px solid #ccc; padding-top: 0.5rem; color: #555; font-size: 0.9rem; }
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; }
  nav, .note { display: none; }
  header { border-bottom: 1px solid #000; }
  .scroll { overflow: visible; }
  table { font-size: 9pt; white-space: normal; }
  th { background: none; }
  th, td { border-color: #000; }
  tbody tr:nth-child(even) { background: none; }
  a { color: inherit; text-decoration: none; }
  section { break-inside: avoid; }
}
)css");

// Pages are written as UTF-8 bytes from the first: the charts' SVG, most of a page, is
// already, and a page of UTF-16 would be converted whole at the end.

void appendNumber(QByteArray &out, int value) {
    ByteTail(out, ByteTail::numberSize) << value;
}

// A file of the site: what it holds, and of which group and slot.
struct Job {
    enum Kind { Style, Group, Competitor, BeforeFinal, Index } kind = Index;
    int group = 0;
    int slot = 0;
};

// A file's name, written by hand: a site of 105 competitors names them for every page.
class PageName {
public:
    explicit PageName(const Job &job) {
        switch (job.kind) {
        case Job::Style:
            add("style.css");
            break;
        case Job::Group:
            add("group-");
            number(job.group);
            add(".html");
            break;
        case Job::Competitor:
            add("competitor-");
            number(job.group);
            add("-");
            number(job.slot);
            add(".html");
            break;
        case Job::BeforeFinal:
            add("before-final.html");
            break;
        case Job::Index:
            add("index.html");
            break;
        }
    }
    QLatin1StringView view() const { return {text_.data(), size_}; }
    QByteArrayView bytes() const { return {text_.data(), size_}; }
    std::string_view chars() const { return {text_.data(), std::size_t(size_)}; }
    static constexpr qsizetype most = 64; // "competitor-" and two numbers at most

private:
    void add(std::string_view part) {
        std::memcpy(text_.data() + size_, part.data(), part.size());
        size_ += qsizetype(part.size());
    }
    void number(int value) {
        size_ = std::to_chars(text_.data() + size_, text_.data() + text_.size(), value).ptr -
                text_.data();
    }
    std::array<char, most> text_{};
    qsizetype size_ = 0;
};

// The name of a file as a string, from a table of every name a site may hold made once: a
// page's input names all the site's pages again.
QString pageFileName(const Job &job) {
    struct Names {
        QString style, index, beforeFinal;
        std::array<std::array<QString, slotCount>, groupCount> groups; // slot 0: the group's
    };
    static const Names names = [] {
        Names all{QString(PageName({Job::Style}).view()),
                  QString(PageName({Job::Index}).view()),
                  QString(PageName({Job::BeforeFinal}).view()),
                  {}};
        for (int g = 0; g < groupCount; ++g) {
            all.groups[std::size_t(g)][0] = QString(PageName({Job::Group, g}).view());
            for (int s = 1; s < slotCount; ++s)
                all.groups[std::size_t(g)][std::size_t(s)] =
                    QString(PageName({Job::Competitor, g, s}).view());
        }
        return all;
    }();
    switch (job.kind) {
    case Job::Style:
        return names.style;
    case Job::Index:
        return names.index;
    case Job::BeforeFinal:
        return names.beforeFinal;
    case Job::Group:
        if (validGroup(job.group))
            return names.groups[std::size_t(job.group)][0];
        break;
    case Job::Competitor:
        if (validGroup(job.group) && validSlot(job.slot) && job.slot > 0)
            return names.groups[std::size_t(job.group)][std::size_t(job.slot)];
        break;
    }
    return QString(PageName(job).view());
}

class SiteBuilder {
public:
    SiteBuilder(const ClassData &c, const SiteOptions &o) : c_(c), o_(o) {
        for (int g : offeredGroups(c.workMode))
            if (validGroup(g) && countStarters(c, g) > 0)
                groups_.push_back(g);
        beforeFinal_ = offeredReports(c, 0).beforeFinal;
    }

    std::vector<SitePage> build() const {
        // Every page only reads the class, so they are built side by side: the charts' SVG
        // takes most of the time.
        const std::vector<Job> jobs = this->jobs();
        // Here, so that no page's thread has to; a single page measures what it draws.
        measureSvgChartFonts(ascents());
        std::vector<SitePage> pages(jobs.size());
        std::vector<std::size_t> indexes(jobs.size());
        std::iota(indexes.begin(), indexes.end(), std::size_t(0));
        // A pool of its own, whose threads are gone when the site is: none outlives the
        // application object, whatever the caller does next.
        QThreadPool pool;
        QtConcurrent::blockingMap(&pool, indexes, [&](std::size_t i) {
            pages[i].fileName = pageFileName(jobs[i]);
            make(jobs[i], pages[i].content);
        });
        return pages;
    }

    // The site's files in the order they are put in place.
    std::vector<Job> jobs() const {
        std::vector<Job> jobs;
        jobs.reserve(std::size_t(3 + groups_.size() * slotCount));
        jobs.push_back({Job::Style});
        for (int g : groups_) {
            jobs.push_back({Job::Group, g});
            for (int s = 1; s < slotCount; ++s)
                if (present(g, s))
                    jobs.push_back({Job::Competitor, g, s});
        }
        if (beforeFinal_)
            jobs.push_back({Job::BeforeFinal});
        jobs.push_back({Job::Index}); // last: the entrance
        return jobs;
    }

    // The page written over what `h` held, in its room: a caller making page after page
    // keeps one buffer.
    void make(const Job &job, QByteArray &h) const {
        h.resize(0);
        switch (job.kind) {
        case Job::Style:
            h.append(styleSheet.toUtf8());
            return;
        case Job::Group:
            groupPage(h, job.group);
            return;
        case Job::Competitor:
            competitorPage(h, job.group, job.slot);
            return;
        case Job::BeforeFinal:
            beforeFinalPageContent(h);
            return;
        case Job::Index:
            break;
        }
        indexPageContent(h);
    }

private:
    QString t(SiteText id) const { return siteText(id, o_.language); }

    FontAscents &ascents() const { return o_.ascents ? *o_.ascents : ascents_; }

    // A chart of widthMm x heightMm drawn by `draw`, as an element of the page named by its
    // title for those who cannot see it, on lines of its own.
    void drawnChart(QByteArray &h, int widthMm, int heightMm, const QString &title,
                    const std::function<void(PageCanvas &, const ChartBox &)> &draw) const {
        QByteArray attributes;
        // Room for the escaped title too.
        attributes.reserve(48 + escapedSize * title.size());
        attributes += R"( class="chart" role="img" aria-label=")";
        appendEscaped(attributes, title);
        attributes += '"';
        appendChartSvg(h, attributes, widthMm, heightMm, title, draw, &ascents());
    }

    bool hasGroupPage(int group) const {
        return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
    }
    bool present(int group, int slot) const {
        return validGroup(group) && validSlot(slot) && slot > 0 &&
               c_.groups[group][slot].status[0] > statusEmpty;
    }
    QString className() const { return QStringLiteral("QBX-") + c_.className; }
    QString groupName(int group) const {
        if (group == 0)
            return t(SiteText::FinalGroup);
        // The number's digits added to the text's own copy: one string, not three.
        QString name = t(SiteText::Group);
        appendDecimal(name, group);
        return name;
    }

    void begin(QByteArray &h, const QString &title) const {
        h += "<!DOCTYPE html>\n<html lang=\"";
        appendText(h, siteLanguageCode(o_.language));
        h += "\">\n<head>\n<meta charset=\"utf-8\">\n"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
        if (o_.refresh)
            h += "<meta http-equiv=\"refresh\" content=\"30\">\n";
        QByteArray escapedTitle;
        appendEscaped(escapedTitle, title);
        h += "<title>";
        h += escapedTitle;
        h += "</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n"
             "<body>\n<header>\n<h1>";
        h += escapedTitle;
        h += "</h1>\n";
        nav(h);
        h += "</header>\n<main>\n";
    }

    void nav(QByteArray &h) const {
        h += "<nav>\n<ul>\n";
        link(h, {Job::Index}, t(SiteText::BackToIndex));
        for (int g : groups_)
            link(h, {Job::Group, g}, groupName(g));
        if (beforeFinal_)
            link(h, {Job::BeforeFinal}, t(SiteText::BeforeFinal));
        h += "</ul>\n</nav>\n";
    }

    static void link(QByteArray &h, const Job &to, const QString &text) {
        h += "<li><a href=\"";
        h.append(PageName(to).bytes());
        h += "\">";
        appendEscaped(h, text);
        h += "</a></li>\n";
    }

    void end(QByteArray &h) const {
        h += "</main>\n<footer>\n<p>";
        appendEscaped(h, t(SiteText::ModeLabel));
        appendText(h, workModeLetter(c_.workMode));
        h += "</p>\n<p>";
        appendEscaped(h, t(SiteText::ReadAtLabel));
        appendEscaped(h, readAt());
        h += "</p>\n";
        if (o_.refresh) {
            h += "<p class=\"note\">";
            appendEscaped(h, t(SiteText::LiveNote));
            h += "</p>\n";
        }
        h += "</footer>\n</body>\n</html>\n";
    }

    QString readAt() const {
        return c_.readAt.isValid() ? c_.readAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                   : QString();
    }

    static bool textColumn(const ColumnId &column) {
        return column.kind == ReportColumn::Names || column.kind == ReportColumn::Licence;
    }

    // A report's table: its column titles, then one row per printed row with one cell per
    // printed column; the names lead to the competitor's page.
    void table(QByteArray &h, const char *cls, int heat, const std::vector<ColumnId> &columns,
               const std::vector<ReportRow> &rows) const {
        h += "<div class=\"scroll\">\n<table class=\"";
        h += cls;
        h += '"';
        if (heat > 0) {
            h += " data-heat=\"";
            appendNumber(h, heat);
            h += '"';
        }
        h += ">\n<thead>\n<tr>";
        for (const ColumnId &column : columns) {
            h += "<th scope=\"col\">";
            appendEscaped(h, columnTitle(column, c_.workMode, o_.language));
            h += "</th>";
        }
        h += "</tr>\n</thead>\n<tbody>\n";
        // A row at a time, in room made once for all its cells.
        for (const ReportRow &row : rows) {
            const auto cellAt = [&row](std::size_t i) { return row.cell(qsizetype(i)); };
            // Markup of a cell: its tags and a link's, the page's name the longest part.
            constexpr qsizetype cellMarkup = 48 + PageName::most;
            qsizetype room = 16;
            for (std::size_t i = 0; i < columns.size(); ++i)
                room += cellMarkup + escapedSize * cellAt(i).size();
            ByteTail tail(h, room);
            tail << "<tr>";
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const QStringView cell = cellAt(i);
                tail << (textColumn(columns[i]) ? "<td class=\"text\">" : "<td>");
                if (columns[i].kind == ReportColumn::Names && !cell.isEmpty() &&
                    hasGroupPage(row.group) && present(row.group, row.slot)) {
                    tail << "<a href=\"" << PageName({Job::Competitor, row.group, row.slot}).chars()
                         << "\">";
                    putEscaped(tail, cell);
                    tail << "</a>";
                } else {
                    putEscaped(tail, cell);
                }
                tail << "</td>";
            }
            tail << "</tr>\n";
        }
        h += "</tbody>\n</table>\n</div>\n";
    }

    // A heading of the text, and the number after it when there is one (> 0).
    static void heading(QByteArray &h, const QString &text, int number = 0) {
        h += "<h2>";
        appendEscaped(h, text);
        if (number > 0)
            appendNumber(h, number);
        h += "</h2>\n";
    }

    void heatStart(QByteArray &h, int group, int heat) const {
        const double start = c_.groups[group][0].rideTime[heat];
        const QString when = start == 0.0 ? QString() : dateTimeText(start);
        h += "<p>";
        if (when.isEmpty()) {
            appendEscaped(h, t(SiteText::NoHeatStart));
        } else {
            appendEscaped(h, t(SiteText::HeatStart));
            appendEscaped(h, when);
        }
        h += "</p>\n";
    }

    // The results of a heat under the title `title` and the heat's number (0: none).
    void heatSection(QByteArray &h, int group, int heat, SiteText title, int number) const {
        h += "<section>\n";
        heading(h, t(title), number);
        heatStart(h, group, heat);
        table(h, "heat", heat + 1, heatResultColumns(c_, group),
              heatResultRows(c_, group, heat, o_.language, RowCells::Only));
        lapCharts(h, group, heat);
        h += "</section>\n";
    }

    // The heat's lap chart and gaps to the leader, when anyone has a lap.
    void lapCharts(QByteArray &h, int group, int heat) const {
        const LapChart chart = lapChart(c_, group, heat);
        if (chart.laps == 0)
            return;
        const Language language = o_.language;
        h += "<div class=\"charts\">\n";
        drawnChart(h, 140, 85, analysisText(AnalysisText::PositionTitle, language),
                   [&](PageCanvas &canvas, const ChartBox &box) {
                       drawPositionChart(canvas, box, chart, language);
                   });
        drawnChart(h, 140, 85, analysisText(AnalysisText::GapTitle, language),
                   [&](PageCanvas &canvas, const ChartBox &box) {
                       drawGapChart(canvas, box, chart, language);
                   });
        h += "</div>\n";
    }

    // A section of a report's table under a heading.
    void tableSection(QByteArray &h, SiteText title, const char *cls,
                      const std::vector<ColumnId> &columns,
                      const std::vector<ReportRow> &rows) const {
        h += "<section>\n";
        heading(h, t(title));
        table(h, cls, 0, columns, rows);
        h += "</section>\n";
    }

    void groupPage(QByteArray &h, int g) const {
        // Some 60 kB, a group of four heats with eight charts twice that: room for most.
        h.reserve(98304);
        begin(h, className() + t(SiteText::TitleSeparator) + groupName(g));
        const OfferedReports o = offeredReports(c_, g);
        if (o.startList)
            tableSection(h, SiteText::StartList, "start-list", startListColumns(),
                         startListRows(c_, g, o_.transponders, RowCells::Only));
        for (int heat = 0; heat < o.heats; ++heat)
            heatSection(h, g, heat, SiteText::HeatResults, heat + 1);
        if (o.finalResults)
            heatSection(h, 0, 0, SiteText::FinalResults, 0);
        if (o.summary) {
            // The final group of mode H is ranked on its own points, not as a qualifying group.
            const int selector = g == 0 && c_.workMode == ModeH ? rankFinalGroup : g;
            tableSection(h, SiteText::Summary, "summary", summaryColumns(c_),
                         summaryRows(c_, g, rank(c_, selector), o_.language, RowCells::Only));
        }
        end(h);
    }

    void beforeFinalPageContent(QByteArray &h) const {
        h.reserve(32768);
        begin(h, className() + t(SiteText::TitleSeparator) + t(SiteText::BeforeFinal));
        h += "<section>\n";
        table(h, "before-final", 0, beforeFinalColumns(c_),
              beforeFinalRows(c_, rank(c_, rankAllQualifying), o_.language, RowCells::Only));
        h += "</section>\n";
        end(h);
    }

    void indexPageContent(QByteArray &h) const {
        h.reserve(4096);
        begin(h, className());
        h += "<section>\n";
        heading(h, t(SiteText::GroupsHeading));
        h += "<ul class=\"links\">\n";
        for (int g : groups_)
            link(h, {Job::Group, g}, groupName(g));
        if (beforeFinal_)
            link(h, {Job::BeforeFinal}, t(SiteText::BeforeFinal));
        h += "</ul>\n</section>\n";
        end(h);
    }

    static QStringView cellText(const std::optional<QString> &cell) {
        return cell ? trimmedView(*cell) : QStringView();
    }

    void competitorPage(QByteArray &h, int g, int s) const {
        const DetailView v = buildDetailView(c_, g * 100 + s, g, o_.transponders, o_.language);
        const CompetitorRecord &r = c_.groups[g][s];
        h.reserve(32768);
        const QString who =
            trimmedText(trimmedText(r.surname.text()) + u' ' + trimmedText(r.firstName.text()));
        begin(h, className() + t(SiteText::TitleSeparator) + who);
        h += "<p><a href=\"";
        h.append(PageName({Job::Group, g}).bytes());
        h += "\">";
        appendEscaped(h, t(SiteText::BackToGroup));
        appendEscaped(h, groupName(g));
        h += "</a></p>\n<section>\n";
        heading(h, t(SiteText::Competitor));
        // Rows 0..12 of the detail window: the competitor's own data, each label with the
        // number of its frequency or transponder when it names one.
        static constexpr std::array<std::pair<SiteText, char>, 13> labels{{
            {SiteText::DetStartNo, 0},
            {SiteText::DetSurname, 0},
            {SiteText::DetFirstName, 0},
            {SiteText::DetLicence, 0},
            {SiteText::DetUsedFrequency, 0},
            {SiteText::DetFrequency, '1'},
            {SiteText::DetFrequency, '2'},
            {SiteText::DetFrequency, '3'},
            {SiteText::DetFrequency, '4'},
            {SiteText::DetUsedTransponder, 0},
            {SiteText::DetTransponder, '1'},
            {SiteText::DetTransponder, '2'},
            {SiteText::DetTransponder, '3'},
        }};
        h += "<div class=\"scroll\">\n<table class=\"competitor\">\n<tbody>\n";
        for (std::size_t row = 0; row < labels.size(); ++row) {
            h += "<tr><th scope=\"row\">";
            appendEscaped(h, t(labels[row].first));
            if (labels[row].second != 0)
                h += labels[row].second;
            h += "</th><td class=\"text\">";
            appendEscaped(h, cellText(v.cells[row][1]));
            h += "</td></tr>\n";
        }
        h += "</tbody>\n</table>\n</div>\n";
        // Rows 13..20: the heats, in the columns the window shows.
        std::vector<int> heatColumns;
        for (int col = 1; col < detailColumns; ++col)
            if (v.visible[13][col])
                heatColumns.push_back(col);
        static constexpr std::array<std::pair<int, SiteText>, 7> heatRows{
            {{14, SiteText::DetPlace},
             {15, SiteText::DetLaps},
             {16, SiteText::DetPenalties},
             {17, SiteText::DetRunIn},
             {18, SiteText::DetRide},
             {19, SiteText::DetBestLap},
             {20, SiteText::DetPoints}}};
        h += "<div class=\"scroll\">\n<table class=\"competitor-heats\">\n"
             "<thead>\n<tr><th scope=\"col\">";
        appendEscaped(h, t(SiteText::DetHeat));
        h += "</th>";
        for (int col : heatColumns) {
            h += "<th scope=\"col\">";
            appendEscaped(h, cellText(v.cells[13][col]));
            h += "</th>";
        }
        h += "</tr>\n</thead>\n<tbody>\n";
        for (const auto &[row, label] : heatRows) {
            if (!v.visible[std::size_t(row)][1])
                continue;
            h += "<tr><th scope=\"row\">";
            appendEscaped(h, t(label));
            h += "</th>";
            for (int col : heatColumns) {
                h += "<td>";
                appendEscaped(h, cellText(v.cells[std::size_t(row)][col]));
                h += "</td>";
            }
            h += "</tr>\n";
        }
        h += "</tbody>\n</table>\n</div>\n</section>\n";
        // The lap lists the window can open: of the heats whose buttons it shows, after
        // their statistics and lap-time chart.
        if (v.toggleVisible) {
            const int heats = g == 0 ? 1 : c_.workMode == ModeV ? 2 : 4;
            analysisSection(h, r, heats);
            for (int k = 0; k < heats; ++k)
                lapSection(h, r, k);
        }
        end(h);
    }

    // Statistics of every heat with laps and the lap-time chart of them all.
    void analysisSection(QByteArray &h, const CompetitorRecord &r, int heats) const {
        const std::vector<HeatSeries> series = competitorSeries(r, c_.workMode, heats);
        if (series.empty())
            return;
        const Language language = o_.language;
        const auto a = [language](AnalysisText id) { return analysisText(id, language); };
        h += "<section>\n";
        heading(h, a(AnalysisText::LapTimeTitle));
        h += "<div class=\"scroll\">\n<table class=\"lap-stats\">\n<thead>\n<tr>";
        for (AnalysisText title :
             {AnalysisText::HeatLegend, AnalysisText::ColumnLaps, AnalysisText::ColumnBest,
              AnalysisText::ColumnBestNo, AnalysisText::ColumnMean, AnalysisText::ColumnMedian,
              AnalysisText::ColumnDeviation, AnalysisText::ColumnConsistency,
              AnalysisText::ColumnMarked}) {
            h += "<th scope=\"col\">";
            appendEscaped(h, a(title).trimmed());
            h += "</th>";
        }
        h += "</tr>\n</thead>\n<tbody>\n";
        // Numbers and times only: nothing to escape.
        const auto cell = [&h](const QString &text) {
            h += "<td>";
            appendText(h, text);
            h += "</td>";
        };
        for (const HeatSeries &hs : series) {
            const LapStats &st = hs.stats;
            h += "<tr><th scope=\"row\">";
            appendNumber(h, hs.heat);
            h += "</th><td>";
            appendNumber(h, st.laps);
            h += "</td>";
            cell(lapTimeText(st.bestMs));
            h += "<td>";
            if (st.bestLap > 0)
                appendNumber(h, st.bestLap);
            h += "</td>";
            cell(lapTimeText(st.meanMs));
            cell(lapTimeText(st.medianMs));
            cell(lapTimeText(st.deviationMs));
            cell(consistencyText(st.consistency));
            h += "<td>";
            appendNumber(h, st.markedLaps);
            h += "</td></tr>\n";
        }
        h += "</tbody>\n</table>\n</div>\n";
        drawnChart(h, 150, 90, a(AnalysisText::LapTimeTitle),
                   [&](PageCanvas &canvas, const ChartBox &box) {
                       drawLapTimeChart(canvas, box, series, 0, language);
                   });
        h += "</section>\n";
    }

    void lapSection(QByteArray &h, const CompetitorRecord &r, int k) const {
        // A heat without lines has no section: what was written of it goes again.
        const qsizetype before = h.size();
        h += "<section>\n";
        heading(h, t(SiteText::Laps), k + 1);
        h += "<div class=\"scroll\">\n<table class=\"laps\" data-heat=\"";
        appendNumber(h, k + 1);
        h += "\">\n<thead>\n<tr>";
        for (SiteText title : {SiteText::ColLapNo, SiteText::ColLapMark, SiteText::ColCrossing,
                               SiteText::ColLapTime}) {
            h += "<th scope=\"col\">";
            appendEscaped(h, t(title));
            h += "</th>";
        }
        h += "</tr>\n</thead>\n<tbody>\n";
        // The line's fields: lap number, mark, time since the start, lap time.
        static constexpr std::array<std::pair<int, int>, 4> fields{
            {{0, 3}, {4, 1}, {6, 8}, {16, 8}}};
        // Numbers, blanks and the mark only: nothing to escape. A row at a time, in room made
        // once for its cells: a competitor may have hundreds of laps.
        bool any = false;
        visitLapListLines(r, c_.workMode, k, [&h, &any](QStringView line) {
            any = true;
            ByteTail tail(h, 10 + 9 * qsizetype(fields.size()) + 3 * line.size());
            tail << "<tr>";
            for (const auto &[from, count] : fields) {
                tail << "<td>";
                for (const QChar ch : line.mid(from, count).trimmed())
                    tail.utf8(ch.unicode()); // a lap line's characters are all ASCII
                tail << "</td>";
            }
            tail << "</tr>\n";
        });
        if (!any) {
            h.truncate(before);
            return;
        }
        h += "</tbody>\n</table>\n</div>\n</section>\n";
    }

    const ClassData &c_;
    const SiteOptions &o_;
    std::vector<int> groups_;
    bool beforeFinal_ = false;
    mutable FontAscents ascents_; // shared by the pages built side by side, unless the caller's
};

} // namespace

std::vector<SitePage> buildSite(const ClassData &c, const SiteOptions &options) {
    return SiteBuilder(c, options).build();
}

QStringList sitePageNames(const ClassData &c, const SiteOptions &options) {
    const std::vector<Job> jobs = SiteBuilder(c, options).jobs();
    QStringList names;
    names.reserve(qsizetype(jobs.size()));
    for (const Job &job : jobs)
        names << pageFileName(job);
    return names;
}

std::optional<SitePage> buildSitePage(const ClassData &c, const SiteOptions &options,
                                      const QString &fileName) {
    SitePage page{fileName, {}};
    if (!buildSitePage(c, options, fileName, page.content))
        return std::nullopt;
    return page;
}

bool buildSitePage(const ClassData &c, const SiteOptions &options, const QString &fileName,
                   QByteArray &into) {
    const SiteBuilder builder(c, options); // the pages' makers read it
    for (const Job &job : builder.jobs())
        if (PageName(job).view() == fileName) {
            builder.make(job, into);
            return true;
        }
    return false;
}

bool isSiteFileName(const QString &name) {
    // The names of ^(index\.html|style\.css|before-final\.html|group-[0-6]\.html|
    // competitor-[0-6]-([1-9]|1[0-5])\.html)$, read by hand: a site's writer asks for every
    // file of its folder. As that pattern's "$", one line feed may follow.
    QStringView n(name);
    if (n.endsWith(u'\n'))
        n.chop(1);
    if (n == u"index.html" || n == u"style.css" || n == u"before-final.html")
        return true;
    const auto groupDigit = [](QChar c) { return c >= u'0' && c <= u'6'; };
    if (n.startsWith(u"group-"))
        return n.size() == 12 && groupDigit(n[6]) && n.sliced(7) == u".html";
    if (!n.startsWith(u"competitor-") || n.size() < 19 || !groupDigit(n[11]) || n[12] != u'-')
        return false;
    const QStringView slot = n.sliced(13).chopped(5);
    const bool slotOk = (slot.size() == 1 && slot[0] >= u'1' && slot[0] <= u'9') ||
                        (slot.size() == 2 && slot[0] == u'1' && slot[1] >= u'0' && slot[1] <= u'5');
    return slotOk && n.endsWith(u".html");
}

} // namespace qbx
