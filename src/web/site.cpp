#include "site.h"

#include "analysistexts.h"
#include "charts.h"
#include "detailview.h"
#include "lapstats.h"
#include "listboard.h"
#include "offered.h"
#include "pageframe.h"
#include "ranking.h"
#include "record.h"
#include "reportrows.h"
#include "sitetexts.h"
#include "svgcanvas.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <array>
#include <functional>
#include <numeric>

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

// Text for an element's content or a quoted attribute: markup characters escaped, and the
// control characters a results file may hold (which no HTML page may) shown as U+FFFD.
bool plainText(QStringView text) {
    for (const QChar ch : text) {
        // Split at '?', above every markup character: letters cost two comparisons.
        const char16_t u = ch.unicode();
        if (u >= u'?' ? (u >= 0x7F && u <= 0x9F) || u >= 0xD800
                      : u < 0x20 || u == u'<' || u == u'>' || u == u'&' || u == u'"' || u == u'\'')
            return false;
    }
    return true;
}

// A chart as an element of the page: the SVG document without its XML declaration, named
// for those who cannot see it, on lines of its own. Written into the page in place: a group
// page has eight charts of some ten kilobytes.
void appendChart(QString &h, const QByteArray &svg, const QString &escapedName) {
    const qsizetype start = svg.indexOf("<svg");
    if (start < 0)
        return;
    const qsizetype element = h.size();
    h += QLatin1String(R"(<svg class="chart" role="img" aria-label=")");
    h += escapedName;
    h += u'"';
    const qsizetype rest = start + 4;
    h += QString::fromUtf8(svg.constData() + rest, svg.size() - rest);
    qsizetype end = h.size();
    while (end > element && h.at(end - 1).isSpace())
        --end;
    h.truncate(end);
    h += u'\n';
}

QString escaped(const QString &text) {
    if (plainText(text)) // most texts: shared, not copied
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            out += unfitForMarkup(ch) ? QChar(0xFFFD) : ch;
        }
    }
    return out;
}

QString groupPageName(int group) {
    return QStringLiteral("group-%1.html").arg(group);
}

QString competitorPageName(int group, int slot) {
    return QStringLiteral("competitor-%1-%2.html").arg(group).arg(slot);
}

const QString indexPage = QStringLiteral("index.html");
const QString beforeFinalPage = QStringLiteral("before-final.html");
const QString stylePage = QStringLiteral("style.css");

class SiteBuilder {
public:
    SiteBuilder(const ClassData &c, const SiteOptions &o) : c_(c), o_(o) {
        for (int g : offeredGroups(c.workMode))
            if (validGroup(g) && countStarters(c, g) > 0)
                groups_.push_back(g);
        beforeFinal_ = offeredReports(c, 0).beforeFinal;
    }

    // A file of the site and how it is made.
    struct Job {
        QString fileName;
        std::function<QByteArray()> make;
    };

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
            pages[i] = {jobs[i].fileName, jobs[i].make()};
        });
        return pages;
    }

    // The site's files in the order they are put in place.
    std::vector<Job> jobs() const {
        std::vector<Job> jobs;
        jobs.push_back({stylePage, [] { return styleSheet.toUtf8(); }});
        for (int g : groups_) {
            jobs.push_back({groupPageName(g), [this, g] { return groupPage(g); }});
            for (int s = 1; s < slotCount; ++s)
                if (present(g, s))
                    jobs.push_back(
                        {competitorPageName(g, s), [this, g, s] { return competitorPage(g, s); }});
        }
        if (beforeFinal_)
            jobs.push_back({beforeFinalPage, [this] { return beforeFinalPageContent(); }});
        jobs.push_back({indexPage, [this] { return indexPageContent(); }}); // last: the entrance
        return jobs;
    }

private:
    QString t(SiteText id) const { return siteText(id, o_.language); }

    FontAscents &ascents() const { return o_.ascents ? *o_.ascents : ascents_; }

    // A chart of widthMm x heightMm drawn by `draw`, as an element of the page named by its
    // title.
    void drawnChart(QString &h, int widthMm, int heightMm, const QString &title,
                    const std::function<void(PageCanvas &, const ChartBox &)> &draw) const {
        appendChart(h, chartSvg(widthMm, heightMm, title, draw, &ascents()), escaped(title));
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
        return group == 0 ? t(SiteText::FinalGroup) : t(SiteText::Group) + QString::number(group);
    }

    void begin(QString &h, const QString &title) const {
        h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"") + siteLanguageCode(o_.language) +
             QStringLiteral("\">\n<head>\n<meta charset=\"utf-8\">\n"
                            "<meta name=\"viewport\" content=\"width=device-width, "
                            "initial-scale=1\">\n");
        if (o_.refresh)
            h += QStringLiteral("<meta http-equiv=\"refresh\" content=\"30\">\n");
        h += QStringLiteral("<title>") + escaped(title) +
             QStringLiteral("</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n"
                            "<body>\n<header>\n<h1>") +
             escaped(title) + QStringLiteral("</h1>\n");
        nav(h);
        h += QStringLiteral("</header>\n<main>\n");
    }

    void nav(QString &h) const {
        h += QStringLiteral("<nav>\n<ul>\n");
        link(h, indexPage, t(SiteText::BackToIndex));
        for (int g : groups_)
            link(h, groupPageName(g), groupName(g));
        if (beforeFinal_)
            link(h, beforeFinalPage, t(SiteText::BeforeFinal));
        h += QStringLiteral("</ul>\n</nav>\n");
    }

    static void link(QString &h, const QString &href, const QString &text) {
        h += QStringLiteral("<li><a href=\"") + href + QStringLiteral("\">") + escaped(text) +
             QStringLiteral("</a></li>\n");
    }

    void end(QString &h) const {
        h += QStringLiteral("</main>\n<footer>\n<p>") + escaped(t(SiteText::ModeLabel)) +
             workModeLetter(c_.workMode) + QStringLiteral("</p>\n<p>") +
             escaped(t(SiteText::ReadAtLabel)) + escaped(readAt()) + QStringLiteral("</p>\n");
        if (o_.refresh)
            h += QStringLiteral("<p class=\"note\">") + escaped(t(SiteText::LiveNote)) +
                 QStringLiteral("</p>\n");
        h += QStringLiteral("</footer>\n</body>\n</html>\n");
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
    void table(QString &h, const QString &cls, int heat, const std::vector<ColumnId> &columns,
               const std::vector<ReportRow> &rows) const {
        h += QStringLiteral("<div class=\"scroll\">\n<table class=\"") + cls + u'"';
        if (heat > 0)
            h += QStringLiteral(" data-heat=\"") + QString::number(heat) + u'"';
        h += QStringLiteral(">\n<thead>\n<tr>");
        for (const ColumnId &column : columns)
            h += QStringLiteral("<th scope=\"col\">") +
                 escaped(columnTitle(column, c_.workMode, o_.language)) + QStringLiteral("</th>");
        h += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
        for (const ReportRow &row : rows) {
            h += QLatin1String("<tr>");
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const QString cell =
                    i < std::size_t(row.cells.size()) ? row.cells[qsizetype(i)] : QString();
                h += textColumn(columns[i]) ? QLatin1String("<td class=\"text\">")
                                            : QLatin1String("<td>");
                if (columns[i].kind == ReportColumn::Names && !cell.isEmpty() &&
                    hasGroupPage(row.group) && present(row.group, row.slot)) {
                    h += QLatin1String("<a href=\"");
                    h += competitorPageName(row.group, row.slot);
                    h += QLatin1String("\">");
                    h += escaped(cell);
                    h += QLatin1String("</a>");
                } else {
                    h += escaped(cell);
                }
                h += QLatin1String("</td>");
            }
            h += QLatin1String("</tr>\n");
        }
        h += QStringLiteral("</tbody>\n</table>\n</div>\n");
    }

    void heading(QString &h, const QString &text) const {
        h += QStringLiteral("<h2>") + escaped(text) + QStringLiteral("</h2>\n");
    }

    void heatStart(QString &h, int group, int heat) const {
        const double start = c_.groups[group][0].rideTime[heat];
        const QString when = start == 0.0 ? QString() : dateTimeText(start);
        h += QStringLiteral("<p>") +
             escaped(when.isEmpty() ? t(SiteText::NoHeatStart) : t(SiteText::HeatStart) + when) +
             QStringLiteral("</p>\n");
    }

    void heatSection(QString &h, int group, int heat, const QString &title) const {
        h += QStringLiteral("<section>\n");
        heading(h, title);
        heatStart(h, group, heat);
        table(h, QStringLiteral("heat"), heat + 1, heatResultColumns(c_, group),
              heatResultRows(c_, group, heat, o_.language));
        lapCharts(h, group, heat);
        h += QStringLiteral("</section>\n");
    }

    // The heat's lap chart and gaps to the leader, when anyone has a lap.
    void lapCharts(QString &h, int group, int heat) const {
        const LapChart chart = lapChart(c_, group, heat);
        if (chart.laps == 0)
            return;
        const Language language = o_.language;
        h += QStringLiteral("<div class=\"charts\">\n");
        drawnChart(h, 140, 85, analysisText(AnalysisText::PositionTitle, language),
                   [&](PageCanvas &canvas, const ChartBox &box) {
                       drawPositionChart(canvas, box, chart, language);
                   });
        drawnChart(h, 140, 85, analysisText(AnalysisText::GapTitle, language),
                   [&](PageCanvas &canvas, const ChartBox &box) {
                       drawGapChart(canvas, box, chart, language);
                   });
        h += QStringLiteral("</div>\n");
    }

    QByteArray groupPage(int g) const {
        QString h;
        h.reserve(32768);
        begin(h, className() + t(SiteText::TitleSeparator) + groupName(g));
        const OfferedReports o = offeredReports(c_, g);
        if (o.startList) {
            h += QStringLiteral("<section>\n");
            heading(h, t(SiteText::StartList));
            table(h, QStringLiteral("start-list"), 0, startListColumns(),
                  startListRows(c_, g, o_.transponders));
            h += QStringLiteral("</section>\n");
        }
        for (int heat = 0; heat < o.heats; ++heat)
            heatSection(h, g, heat, t(SiteText::HeatResults) + QString::number(heat + 1));
        if (o.finalResults)
            heatSection(h, 0, 0, t(SiteText::FinalResults));
        if (o.summary) {
            // The final group of mode H is ranked on its own points, not as a qualifying group.
            const int selector = g == 0 && c_.workMode == ModeH ? rankFinalGroup : g;
            h += QStringLiteral("<section>\n");
            heading(h, t(SiteText::Summary));
            table(h, QStringLiteral("summary"), 0, summaryColumns(c_),
                  summaryRows(c_, g, rank(c_, selector), o_.language));
            h += QStringLiteral("</section>\n");
        }
        end(h);
        return h.toUtf8();
    }

    QByteArray beforeFinalPageContent() const {
        QString h;
        h.reserve(32768);
        begin(h, className() + t(SiteText::TitleSeparator) + t(SiteText::BeforeFinal));
        h += QStringLiteral("<section>\n");
        table(h, QStringLiteral("before-final"), 0, beforeFinalColumns(c_),
              beforeFinalRows(c_, rank(c_, rankAllQualifying), o_.language));
        h += QStringLiteral("</section>\n");
        end(h);
        return h.toUtf8();
    }

    QByteArray indexPageContent() const {
        QString h;
        begin(h, className());
        h += QStringLiteral("<section>\n");
        heading(h, t(SiteText::GroupsHeading));
        h += QStringLiteral("<ul class=\"links\">\n");
        for (int g : groups_)
            link(h, groupPageName(g), groupName(g));
        if (beforeFinal_)
            link(h, beforeFinalPage, t(SiteText::BeforeFinal));
        h += QStringLiteral("</ul>\n</section>\n");
        end(h);
        return h.toUtf8();
    }

    static QString cellText(const std::optional<QString> &cell) {
        return cell ? trimmedText(*cell) : QString();
    }

    QByteArray competitorPage(int g, int s) const {
        const DetailView v = buildDetailView(c_, g * 100 + s, g, o_.transponders, o_.language);
        const CompetitorRecord &r = c_.groups[g][s];
        QString h;
        h.reserve(16384);
        const QString who =
            trimmedText(trimmedText(r.surname.text()) + u' ' + trimmedText(r.firstName.text()));
        begin(h, className() + t(SiteText::TitleSeparator) + who);
        h += QStringLiteral("<p><a href=\"") + groupPageName(g) + QStringLiteral("\">") +
             escaped(t(SiteText::BackToGroup)) + escaped(groupName(g)) +
             QStringLiteral("</a></p>\n<section>\n");
        heading(h, t(SiteText::Competitor));
        // Rows 0..12 of the detail window: the competitor's own data.
        const std::array<QString, 13> labels{
            t(SiteText::DetStartNo),
            t(SiteText::DetSurname),
            t(SiteText::DetFirstName),
            t(SiteText::DetLicence),
            t(SiteText::DetUsedFrequency),
            t(SiteText::DetFrequency) + u'1',
            t(SiteText::DetFrequency) + u'2',
            t(SiteText::DetFrequency) + u'3',
            t(SiteText::DetFrequency) + u'4',
            t(SiteText::DetUsedTransponder),
            t(SiteText::DetTransponder) + u'1',
            t(SiteText::DetTransponder) + u'2',
            t(SiteText::DetTransponder) + u'3',
        };
        h += QStringLiteral("<div class=\"scroll\">\n<table class=\"competitor\">\n<tbody>\n");
        for (std::size_t row = 0; row < labels.size(); ++row)
            h += QStringLiteral("<tr><th scope=\"row\">") + escaped(labels[row]) +
                 QStringLiteral("</th><td class=\"text\">") + escaped(cellText(v.cells[row][1])) +
                 QStringLiteral("</td></tr>\n");
        h += QStringLiteral("</tbody>\n</table>\n</div>\n");
        // Rows 13..20: the heats, in the columns the window shows.
        std::vector<int> heatColumns;
        for (int col = 1; col < detailColumns; ++col)
            if (v.visible[13][col])
                heatColumns.push_back(col);
        const std::array<std::pair<int, SiteText>, 7> heatRows{{{14, SiteText::DetPlace},
                                                                {15, SiteText::DetLaps},
                                                                {16, SiteText::DetPenalties},
                                                                {17, SiteText::DetRunIn},
                                                                {18, SiteText::DetRide},
                                                                {19, SiteText::DetBestLap},
                                                                {20, SiteText::DetPoints}}};
        h += QStringLiteral("<div class=\"scroll\">\n<table class=\"competitor-heats\">\n"
                            "<thead>\n<tr><th scope=\"col\">") +
             escaped(t(SiteText::DetHeat)) + QStringLiteral("</th>");
        for (int col : heatColumns)
            h += QStringLiteral("<th scope=\"col\">") + escaped(cellText(v.cells[13][col])) +
                 QStringLiteral("</th>");
        h += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
        for (const auto &[row, label] : heatRows) {
            if (!v.visible[std::size_t(row)][1])
                continue;
            h += QStringLiteral("<tr><th scope=\"row\">") + escaped(t(label)) +
                 QStringLiteral("</th>");
            for (int col : heatColumns) {
                h += QLatin1String("<td>");
                h += escaped(cellText(v.cells[std::size_t(row)][col]));
                h += QLatin1String("</td>");
            }
            h += QStringLiteral("</tr>\n");
        }
        h += QStringLiteral("</tbody>\n</table>\n</div>\n</section>\n");
        // The lap lists the window can open: of the heats whose buttons it shows, after
        // their statistics and lap-time chart.
        if (v.toggleVisible) {
            const int heats = g == 0 ? 1 : c_.workMode == ModeV ? 2 : 4;
            analysisSection(h, r, heats);
            for (int k = 0; k < heats; ++k)
                lapSection(h, r, k);
        }
        end(h);
        return h.toUtf8();
    }

    // Statistics of every heat with laps and the lap-time chart of them all.
    void analysisSection(QString &h, const CompetitorRecord &r, int heats) const {
        const std::vector<HeatSeries> series = competitorSeries(r, c_.workMode, heats);
        if (series.empty())
            return;
        const Language language = o_.language;
        const auto a = [language](AnalysisText id) { return analysisText(id, language); };
        h += QStringLiteral("<section>\n");
        heading(h, a(AnalysisText::LapTimeTitle));
        h += QStringLiteral("<div class=\"scroll\">\n<table class=\"lap-stats\">\n<thead>\n<tr>");
        for (AnalysisText title :
             {AnalysisText::HeatLegend, AnalysisText::ColumnLaps, AnalysisText::ColumnBest,
              AnalysisText::ColumnBestNo, AnalysisText::ColumnMean, AnalysisText::ColumnMedian,
              AnalysisText::ColumnDeviation, AnalysisText::ColumnConsistency,
              AnalysisText::ColumnMarked})
            h += QStringLiteral("<th scope=\"col\">") + escaped(a(title).trimmed()) +
                 QStringLiteral("</th>");
        h += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
        for (const HeatSeries &hs : series) {
            const LapStats &st = hs.stats;
            h += QStringLiteral("<tr><th scope=\"row\">") + QString::number(hs.heat) +
                 QStringLiteral("</th>");
            for (const QString &cell :
                 {QString::number(st.laps), lapTimeText(st.bestMs),
                  st.bestLap > 0 ? QString::number(st.bestLap) : QString(), lapTimeText(st.meanMs),
                  lapTimeText(st.medianMs), lapTimeText(st.deviationMs),
                  consistencyText(st.consistency), QString::number(st.markedLaps)})
                h += QStringLiteral("<td>") + cell + QStringLiteral("</td>");
            h += QStringLiteral("</tr>\n");
        }
        h += QStringLiteral("</tbody>\n</table>\n</div>\n");
        drawnChart(h, 150, 90, a(AnalysisText::LapTimeTitle),
                   [&](PageCanvas &canvas, const ChartBox &box) {
                       drawLapTimeChart(canvas, box, series, 0, language);
                   });
        h += QStringLiteral("</section>\n");
    }

    void lapSection(QString &h, const CompetitorRecord &r, int k) const {
        const QStringList lines = lapListLines(r, c_.workMode, k);
        if (lines.isEmpty())
            return;
        h += QStringLiteral("<section>\n");
        heading(h, t(SiteText::Laps) + QString::number(k + 1));
        h += QStringLiteral("<div class=\"scroll\">\n<table class=\"laps\" data-heat=\"") +
             QString::number(k + 1) + QStringLiteral("\">\n<thead>\n<tr>");
        for (SiteText title : {SiteText::ColLapNo, SiteText::ColLapMark, SiteText::ColCrossing,
                               SiteText::ColLapTime})
            h += QStringLiteral("<th scope=\"col\">") + escaped(t(title)) + QStringLiteral("</th>");
        h += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
        // The line's fields: lap number, mark, time since the start, lap time.
        static constexpr std::array<std::pair<int, int>, 4> fields{
            {{0, 3}, {4, 1}, {6, 8}, {16, 8}}};
        // Numbers, blanks and the mark only: nothing to escape.
        for (const QString &line : lines) {
            h += QLatin1String("<tr>");
            for (const auto &[from, count] : fields) {
                h += QLatin1String("<td>");
                h += QStringView(line).mid(from, count).trimmed();
                h += QLatin1String("</td>");
            }
            h += QLatin1String("</tr>\n");
        }
        h += QStringLiteral("</tbody>\n</table>\n</div>\n</section>\n");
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
    QStringList names;
    const SiteBuilder builder(c, options);
    for (const auto &job : builder.jobs())
        names << job.fileName;
    return names;
}

std::optional<SitePage> buildSitePage(const ClassData &c, const SiteOptions &options,
                                      const QString &fileName) {
    const SiteBuilder builder(c, options); // the pages' makers read it
    for (const auto &job : builder.jobs())
        if (job.fileName == fileName)
            return SitePage{job.fileName, job.make()};
    return std::nullopt;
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
