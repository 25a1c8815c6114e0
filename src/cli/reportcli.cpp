/*
 * Runs the command line tool from its arguments to its exit code. runReportCommand calls
 * runCommand, then checks that the standard output took everything. runCommand parses and checks
 * the options, reads the configuration into a Session, and hands over to the code for the one
 * action chosen: text, one PDF, all PDFs or a site. A single run loads the class once; a watch
 * lets watchFile replace session.loadedClass after each change and call the same output functions
 * again. The list of inputs goes along to the writers, so that no output replaces a file being
 * read.
 */
#include "reportcli.h"

#include "analysis.h"
#include "classdata.h"
#include "config.h"
#include "filename.h"
#include "formatting.h"
#include "jezPol.h"
#include "lapstats.h"
#include "listboard.h"
#include "livefile.h"
#include "offered.h"
#include "pdfoutput.h"
#include "qtcanvas.h"
#include "ranking.h"
#include "record.h"
#include "reports.h"
#include "resultsfile.h"
#include "safeoutput.h"
#include "session.h"
#include "site.h"
#include "sitewriter.h"
#include "texts.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDevice>
#include <QPrinter>
#include <QSocketNotifier>
#include <QThread>
#include <QTime>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace qbx {

namespace {

// Messages that the viewer shows in dialogs go to standard error here.
class StreamDialogs : public MessageDialogs {
public:
    explicit StreamDialogs(QTextStream &err) : err_(err) {}
    // Nobody is there to answer, so the reply is fixed: Ok where the request has just the Ok
    // button, otherwise Yes. Line breaks are flattened to keep each message on one line.
    DialogAnswer show(const MessageRequest &request) override {
        QString text = request.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        err_ << "qbxreport: " << text.simplified() << Qt::endl;
        return request.buttons == DialogButtons::Ok ? DialogAnswer::Ok : DialogAnswer::Yes;
    }

private:
    QTextStream &err_;
};

// The words of the text outputs (list lines, CSV headers) in German; Polish and English runs
// keep the words these outputs have always had, which scripts read.
// clang-format off
const std::pair<const char *, const char *> germanWords[] = {
    {"class", "Klasse"}, {"mode", "Modus"}, {"group", "Gruppe"}, {"progress", "Fortschritt"},
    {"position", "Position"}, {"place", "Platz"}, {"start_no", "Startnummer"},
    {"surname", "Name"}, {"first_name", "Vorname"}, {"licence", "Lizenz"}, {"total", "Ergebnis"},
    {"heats", "Laeufe"}, {"laps", "Runden"}, {"penalties", "Strafrunden"},
    {"ride_time", "Fahrzeit"}, {"tie_sum", "Stichsumme"},
};
// clang-format on

QString word(const char *english, Language language) {
    // A word with no entry in the table comes back in English even in a German run, so a new
    // column name needs a line in germanWords as well. The German words are decoded as UTF-8, the
    // English keys as Latin-1.
    if (language == Language::German)
        for (const auto &[en, de] : germanWords)
            if (std::strcmp(en, english) == 0)
                return QString::fromUtf8(de);
    return QString::fromLatin1(english);
}

// One line on standard error: the viewer's message text, then the reason, if any.
void reportLoadFailure(const QString &message, const QString &reason, QTextStream &err) {
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    err << "qbxreport: " << text.simplified();
    if (!reason.isEmpty())
        err << ": " << reason;
    err << Qt::endl;
}

// Loads a results file the way the open command does: extension, read, normalise, name;
// only a version that holds still, so that a file being rewritten is never half of each.
std::shared_ptr<const ClassData> loadResults(const QString &fileName, Language language,
                                             QTextStream &err) {
    LoadResult loaded = loadSettledClass(fileName);
    if (!loaded.data) {
        if (loaded.error == LoadError::Extension)
            reportLoadFailure(extensionErrorMessage(fileName, language), QString(), err);
        else
            reportLoadFailure(readErrorMessage(fileName, language), loaded.reason, err);
    }
    return std::move(loaded.data);
}

// A list cell as one field of a line: control characters show as signs, so that no name
// moves the cursor, retitles the terminal or starts a row of its own; the separator and the
// escape character that marks it are escaped with a backslash.
QString listField(const QString &cell) {
    QString field = visibleControls(cell);
    if (!field.contains(u'|') && !field.contains(u'\\'))
        return field;
    // The backslash has to be doubled first. In this order a|b becomes a\|b; the other way round
    // the backslash just put in would be doubled too, giving a\\|b, which reads as an escaped
    // backslash followed by a real separator.
    field.replace(u'\\', QStringLiteral("\\\\"));
    field.replace(u'|', QStringLiteral("\\|"));
    return field;
}

// Prints the class and mode, then for each offered group a heading and its rows, the cells joined
// by '|'. Cells go through listField one by one before joining, since afterwards a separator could
// not be told from a '|' in a name.
void printList(const ClassData &c, const QStringList &transponders, Language language,
               QTextStream &out) {
    out << word("class", language) << ": QBX-" << visibleControls(c.className) << '\n';
    out << word("mode", language) << ": " << workModeLetter(c.workMode) << '\n';
    for (int g : offeredGroups(c.workMode)) {
        out << word("group", language) << ' ' << g << ' ' << word("progress", language) << ' '
            << c.groups[g][0].heatProgress << '\n';
        for (int row = 1; row <= listRowCount(c.workMode, g); ++row) {
            const ListRowCells cells = listRowCells(c, g, row, transponders);
            if (c.groups[g][row].status[0] == statusEmpty)
                continue;
            QStringList parts;
            for (const QString &cell : cells)
                parts << listField(cell);
            out << parts.join(u'|') << '\n';
        }
    }
    out.flush();
}

void printCsvRow(const QStringList &fields, QTextStream &out) {
    out << csvRow(fields);
}

void printRanking(const Ranking &ranking, std::int32_t workMode, Language language,
                  QTextStream &out) {
    const bool modeH = workMode == ModeH;
    QStringList header;
    // The columns here and the fields of each row below must stay in the same order: twelve, and
    // tie_sum as the thirteenth in mode H.
    for (const char *column : {"position", "place", "group", "start_no", "surname", "first_name",
                               "licence", "total", "heats", "laps", "penalties", "ride_time"})
        header << word(column, language);
    if (modeH)
        header << word("tie_sum", language);
    printCsvRow(header, out);
    // A ranking is numbered from 1. An entry with a blank surname is skipped but keeps its number,
    // so the position column can have gaps: with entry 2 blank the rows read 1, 3, 4.
    for (int k = 1; k <= ranking.size(); ++k) {
        const RankEntry &r = ranking[k];
        const CompetitorRecord &c = r.competitor();
        if (c.surname.isBlank())
            continue;
        // heatNo[0] packs two numbers, the group times 10000 plus the figure for the heats column:
        // 20003 is group 2 with 3 heats. A figure of 0 is printed as an empty field.
        const int heats = r.heatNo[0] % 10000;
        // Mode H takes the place from bits 8 to 15 of place[0], which need not equal the position;
        // the other modes use the position itself as the place.
        QStringList row{QString::number(k),
                        QString::number(modeH ? (r.place[0] >> 8) & 0xFF : k),
                        QString::number(r.heatNo[0] / 10000),
                        QString::number(c.startNo),
                        trimmedText(c.surname.text()),
                        trimmedText(c.firstName.text()),
                        trimmedText(c.licenceNo.text()),
                        QString::number(r.status[0]),
                        heats == 0 ? QString() : QString::number(heats),
                        QString::number(r.laps(0)),
                        QString::number(r.penalties(0)),
                        trimmedText(formatTime(heatTime(r, 0)))};
        if (modeH)
            row << QString::number(tieSum(r));
        printCsvRow(row, out);
    }
    out.flush();
}

// Accepts 0 to 6 and the value of the final group, nothing between. selector is overwritten even
// when the text is refused, so callers must not use it after false.
bool parseSelector(const QString &text, int &selector) {
    bool ok = false;
    selector = text.toInt(&ok);
    return ok && ((selector >= 0 && selector <= 6) || selector == rankFinalGroup);
}

// The kind settles which of group, heat and slot in ReportRequest are read; a new kind needs a
// branch in parseReportRequest and in printOne.
enum class ReportKind { StartList, Heat, Final, Summary, BeforeFinal, Laps, Analysis };

// What --report asks for, checked before any file is read.
struct ReportRequest {
    ReportKind kind = ReportKind::StartList;
    int group = 0;
    int heat = 0; // 0-based
    int slot = 0; // lap sheets
    QString output;
    std::optional<PrintSize> size;
    std::array<QString, 5> comments;
};

// runCommand registers these objects with the parser, and parseReportRequest looks the values up
// through them. --group and --heat also serve --stats, and -o also serves the text outputs.
struct ReportOptions {
    QCommandLineOption report{
        QStringLiteral("report"),
        QStringLiteral("Print a report to PDF: start-list, heat, final, summary, "
                       "before-final, laps or analysis."),
        QStringLiteral("KIND")};
    QCommandLineOption group{QStringLiteral("group"),
                             QStringLiteral("Group of the start list, heat or --stats: 0 final, "
                                            "1..6."),
                             QStringLiteral("G")};
    QCommandLineOption heat{QStringLiteral("heat"),
                            QStringLiteral("Heat 1..4 of --report heat, laps or analysis, or of "
                                           "--stats."),
                            QStringLiteral("H")};
    QCommandLineOption slot{QStringLiteral("slot"),
                            QStringLiteral("Competitor 1..15 of --report laps."),
                            QStringLiteral("S")};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("The file to write: the PDF of --report; the text "
                                             "of --list or --ranking instead of the standard "
                                             "output."),
                              QStringLiteral("OUT")};
    QCommandLineOption size{QStringLiteral("size"),
                            QStringLiteral("Print size normal or small (default: the "
                                           "configuration's, else normal)."),
                            QStringLiteral("SIZE")};
    QCommandLineOption comment{QStringLiteral("comment"),
                               QStringLiteral("A comment line under the table; up to five."),
                               QStringLiteral("TEXT")};
};

// value is written in every case: "abc" leaves 0 and an out of range 9 leaves 9. Only a true
// result makes it usable.
bool parseNumber(const QString &text, int lo, int hi, int &value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= lo && value <= hi;
}

// Fills `request`; on a usage error returns its message.
std::optional<QString> parseReportRequest(const QCommandLineParser &parser, const ReportOptions &o,
                                          ReportRequest &request) {
    const QString kind = parser.value(o.report);
    if (kind == QLatin1String("start-list"))
        request.kind = ReportKind::StartList;
    else if (kind == QLatin1String("heat"))
        request.kind = ReportKind::Heat;
    else if (kind == QLatin1String("final"))
        request.kind = ReportKind::Final;
    else if (kind == QLatin1String("summary"))
        request.kind = ReportKind::Summary;
    else if (kind == QLatin1String("before-final"))
        request.kind = ReportKind::BeforeFinal;
    else if (kind == QLatin1String("laps"))
        request.kind = ReportKind::Laps;
    else if (kind == QLatin1String("analysis"))
        request.kind = ReportKind::Analysis;
    else
        return QStringLiteral("the report is start-list, heat, final, summary, before-final, "
                              "laps or analysis, not ") +
               kind;

    // An option that the chosen kind does not use is refused rather than ignored, so that a
    // mistaken command does not quietly print something else.
    if (request.kind != ReportKind::Laps && parser.isSet(o.slot))
        return QStringLiteral("only a lap sheet has a --slot");
    if (request.kind == ReportKind::Final) {
        // Group and heat keep the zeros set in ReportRequest, which already name the final.
        if (parser.isSet(o.group) || parser.isSet(o.heat))
            return QStringLiteral("the final is group 0, heat 1; give no --group or --heat");
    } else if (request.kind == ReportKind::BeforeFinal) {
        if (parser.isSet(o.group) || parser.isSet(o.heat))
            return QStringLiteral("the list before the final has no --group or --heat");
    } else {
        if (!parser.isSet(o.group) || !parseNumber(parser.value(o.group), 0, 6, request.group))
            return QStringLiteral("give the group with --group 0..6");
        // Heats are counted from 1 on the command line and from 0 in the request: --heat 3 is
        // stored as 2. For a start list or a summary the initial 1 remains and becomes 0.
        int heat = 1;
        const bool withHeat = request.kind == ReportKind::Heat ||
                              request.kind == ReportKind::Laps ||
                              request.kind == ReportKind::Analysis;
        if (withHeat && (!parser.isSet(o.heat) || !parseNumber(parser.value(o.heat), 1, 4, heat)))
            return QStringLiteral("give the heat with --heat 1..4");
        if (!withHeat && parser.isSet(o.heat))
            return QStringLiteral("this report has no heat");
        if (request.kind == ReportKind::Laps &&
            (!parser.isSet(o.slot) || !parseNumber(parser.value(o.slot), 1, 15, request.slot)))
            return QStringLiteral("give the competitor with --slot 1..15");
        request.heat = heat - 1;
    }
    request.output = parser.value(o.output);
    if (request.output.isEmpty())
        return QStringLiteral("give the PDF file with -o");
    if (parser.isSet(o.size)) {
        const QString size = parser.value(o.size);
        if (size == QLatin1String("normal"))
            request.size = PrintSize::Normal;
        else if (size == QLatin1String("small"))
            request.size = PrintSize::Small;
        else
            return QStringLiteral("the size is normal or small, not ") + size;
    }
    const QStringList comments = parser.values(o.comment);
    // This check has to come before the copy, which would otherwise write past the five elements
    // of the array. With fewer comments the remaining elements stay empty.
    if (comments.size() > int(request.comments.size()))
        return QStringLiteral("at most five --comment lines");
    std::copy(comments.begin(), comments.end(), request.comments.begin());
    return std::nullopt;
}

PrintSettings settingsFor(const ReportRequest &request, const Session &session,
                          const ConfigurationRead &configuration) {
    PrintSettings settings;
    settings.comments = request.comments;
    settings.language = session.language;
    // The records are looked at only when the configuration was loaded. --size wins over the
    // configured value: with small configured and --size normal, the report is printed normal.
    const bool configSmall =
        configuration.loaded &&
        configuration.configuration.records[configPrintSizeEntry].value == printSizeSmall;
    settings.size = request.size.value_or(configSmall ? PrintSize::Small : PrintSize::Normal);
    return settings;
}

// Prints one report to request.output, never over one of `inputs`; the summaries rank
// first, as the print window does.
bool printOne(QPrinter &printer, const ReportRequest &request, const Session &session,
              const PrintSettings &settings, const QStringList &inputs, QString &error,
              PrintFonts *fonts = nullptr) {
    // session.loadedClass must be set by now; it is dereferenced without a test. The reference
    // stays valid while the session keeps that class, so the session must not change during a
    // print.
    const ClassData &c = *session.loadedClass;
    // Only the drawing depends on the kind. printToPdfFile gets it as a function together with the
    // output path. Every branch must return a bool, as the return type of the lambda is deduced.
    const auto draw = [&](PageCanvas &canvas) {
        switch (request.kind) {
        case ReportKind::StartList:
            return DrukujRaport0(canvas, c, request.group, session.configuration.transponders,
                                 settings);
        case ReportKind::Heat:
            return printHeatResults(canvas, c, request.group, request.heat, settings);
        case ReportKind::Final:
            return printHeatResults(canvas, c, 0, 0, settings);
        case ReportKind::Summary:
            return printHeatSummary(canvas, c, request.group, settings);
        case ReportKind::BeforeFinal:
            return printBeforeFinal(canvas, c, settings);
        case ReportKind::Laps:
            // This report counts heats from 1, unlike the other calls here: --heat 2 is 1 in the
            // request and 2 again at this call.
            return DrukujRaport5(canvas, c, request.group, request.slot, request.heat + 1,
                                 settings);
        case ReportKind::Analysis:
            return printHeatAnalysis(canvas, c, request.group, request.heat, settings);
        }
        return false;
    };
    return printToPdfFile(printer, request.output, inputs, draw, error, fonts);
}

int printReport(const ReportRequest &request, const Session &session,
                const ConfigurationRead &configuration, const QStringList &inputs,
                QTextStream &err) {
    QString error;
    const std::unique_ptr<QPrinter> printer = makePdfPrinter(request.output);
    if (!printOne(*printer, request, session, settingsFor(request, session, configuration), inputs,
                  error)) {
        err << "qbxreport: the report was not printed: " << error << Qt::endl;
        return exitFailure;
    }
    return exitOk;
}

// What --all wrote from one version of the class.
struct AllWritten {
    int result = exitOk;
    QStringList offered; // every file the class offers
    QStringList written; // those of them written
};

// Every report the print window offers for every group of the mode, one PDF each.
// A file that fails is named on standard error and left out of the written ones; the others
// go on.
AllWritten printAll(const QString &directory, const Session &session,
                    const ConfigurationRead &configuration, const QStringList &inputs,
                    QTextStream &err) {
    AllWritten all;
    // Without the folder nothing is tried, and offered stays empty. The watch in runCommand tells
    // this case from a partial failure by that empty list.
    if (!makeFolderPath(directory)) {
        err << "qbxreport: cannot create " << directory << Qt::endl;
        all.result = exitFailure;
        return all;
    }
    const QDir dir(directory);
    std::vector<ReportRequest> requests;
    // Collects the jobs before any is printed. Names have to be unique within the folder, since
    // two threads could otherwise write the same file at once; hence the group and heat in them:
    // group 2, heat 1 gives heat-g2-h1.pdf.
    const auto add = [&](ReportKind kind, int group, int heat, const QString &name) {
        ReportRequest r;
        r.kind = kind;
        r.group = group;
        r.heat = heat;
        r.output = dir.filePath(name + QStringLiteral(".pdf"));
        requests.push_back(r);
    };
    const ClassData &c = *session.loadedClass;
    for (int g : offeredGroups(c.workMode)) {
        const OfferedReports o = offeredReports(c, g);
        const QString suffix = QStringLiteral("-g%1").arg(g);
        if (o.startList)
            add(ReportKind::StartList, g, 0, QStringLiteral("start-list") + suffix);
        for (int h = 0; h < o.heats; ++h)
            add(ReportKind::Heat, g, h, QStringLiteral("heat%1-h%2").arg(suffix).arg(h + 1));
        if (o.finalResults)
            add(ReportKind::Final, 0, 0, QStringLiteral("final") + suffix);
        // The print window offers the analysis of every heat whose results it offers.
        for (int h = 0; h < o.heats; ++h)
            add(ReportKind::Analysis, g, h,
                QStringLiteral("analysis%1-h%2").arg(suffix).arg(h + 1));
        if (o.finalResults)
            add(ReportKind::Analysis, 0, 0, QStringLiteral("analysis-final") + suffix);
        if (o.summary)
            add(ReportKind::Summary, g, 0, QStringLiteral("summary") + suffix);
        if (o.beforeFinal)
            add(ReportKind::BeforeFinal, 0, 0, QStringLiteral("before-final"));
    }
    // The reports are shared out among threads, each drawing with a printer of its own that
    // is set up once for all its reports; what is said about the files follows their order.
    struct Printed {
        bool ok = false;
        QString error;
    };
    // Sized before the threads start and never resized while they run. Each thread writes only the
    // elements of the jobs it took, so no lock is needed.
    std::vector<Printed> printed(requests.size());
    // No more workers than jobs, and at least one when there is a job: 3 reports on 8 cores give 3
    // workers, no reports give none.
    const std::size_t workers = std::min<std::size_t>(
        requests.size(), std::size_t(std::max(QThread::idealThreadCount(), 1)));
    std::vector<std::unique_ptr<QPrinter>> printers;
    for (std::size_t i = 0; i < workers; ++i)
        printers.push_back(makePdfPrinter(QString()));
    // The analyses, which draw charts, take about twice as long as a table: they go first, so
    // that no thread is left with one while the others have finished.
    std::vector<std::size_t> order(requests.size());
    // order holds indexes into requests, so moving the analyses forward changes neither requests
    // nor printed. Of jobs 0 to 3 with analyses at 1 and 3, the order becomes 1, 3, 0, 2.
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_partition(order.begin(), order.end(),
                          [&](std::size_t i) { return requests[i].kind == ReportKind::Analysis; });
    std::atomic<std::size_t> next{0};
    // Each worker runs this until the jobs are used up. The atomic next++ gives every number to
    // one thread only, so a fast thread simply takes more jobs. The printer comes by reference
    // because a failed job replaces it in the list.
    const auto work = [&](std::unique_ptr<QPrinter> &printer) {
        PrintFonts fonts; // this thread's, for all its reports
        for (std::size_t n = next++; n < order.size(); n = next++) {
            const std::size_t i = order[n];
            const ReportRequest &r = requests[i];
            // Session, configuration and inputs are shared by the threads and only read here;
            // nothing may modify them until the threads have ended.
            printed[i].ok = printOne(*printer, r, session, settingsFor(r, session, configuration),
                                     inputs, printed[i].error, &fonts);
            // A job that failed (a full disk) may leave its printer unable to write a whole
            // document again: the next report gets a fresh one.
            if (!printed[i].ok)
                printer = makePdfPrinter(QString());
        }
    };
    {
        // A jthread joins when it is destroyed, so the end of this block waits for every helper.
        // The results in printed may be read only after it.
        std::vector<std::jthread> helpers;
        // Counts from 1 because the calling thread does the work of worker 0 itself. std::ref is
        // needed to pass the printer as a reference, as thread arguments are copied otherwise.
        for (std::size_t i = 1; i < workers; ++i)
            helpers.emplace_back(work, std::ref(printers[i]));
        // With no jobs there are no printers, and front() on an empty vector is undefined.
        if (workers > 0)
            work(printers.front());
    }
    // The threads leave their messages in printed, and only this thread writes them to err, so
    // that lines do not mix.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const QString &output = requests[i].output;
        all.offered << output;
        if (printed[i].ok) {
            all.written << output;
        } else {
            err << "qbxreport: " << output << " was not printed: " << printed[i].error << Qt::endl;
            all.result = exitFailure;
        }
    }
    return all;
}

// The results site of the class in `directory`; `live` when a watch keeps it current. One line
// on standard error when it was not written.
bool writeSiteFor(const QString &directory, const Session &session, bool live,
                  const QStringList &inputs, QTextStream &err, SiteWriteResult &result) {
    SiteOptions options;
    options.language = session.language;
    options.transponders = session.configuration.transponders;
    options.refresh = live;
    result = writeSite(directory, buildSite(*session.loadedClass, options), inputs);
    if (!result.ok)
        err << "qbxreport: the site was not written: " << result.error << Qt::endl;
    return result.ok;
}

// SIGINT and SIGTERM end a watch: the handler only writes a byte into a pipe, whose other
// end the event loop reads.
int stopPipe[2] = {-1, -1};

// A signal handler may call only async-signal-safe functions, and write is one of them; no stream
// or Qt call belongs here. errno is put back because the signal may arrive between a failed call
// and the test of its errno.
void onStopSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // The result may be dropped: when the pipe is full, bytes are already waiting in it, and one
    // is enough to end the loop.
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
    errno = saved;
}

// Installs the handlers for its lifetime and puts the old ones back. The pipe is a global shared
// with the handler, so only one object may exist at a time.
class StopSignals {
public:
    StopSignals() {
        // O_NONBLOCK keeps the handler from hanging on a full pipe; O_CLOEXEC keeps the pipe out
        // of programs started from here. The pipe must exist before the handlers that write to it.
        if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            error_ = errno;
            return;
        }
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        installed_ = ::sigaction(SIGINT, &action, &oldInt_) == 0 &&
                     ::sigaction(SIGTERM, &action, &oldTerm_) == 0;
        if (!installed_)
            error_ = errno;
    }
    ~StopSignals() {
        // The old handlers come back first: once the pipe is closed, a late signal would write to
        // a descriptor that is gone or belongs to another file.
        if (installed_) {
            ::sigaction(SIGINT, &oldInt_, nullptr);
            ::sigaction(SIGTERM, &oldTerm_, nullptr);
        }
        for (int &fd : stopPipe) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    }
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;
    int error() const { return error_; } // 0 when the signals end the watch
    int readEnd() const { return stopPipe[0]; }

private:
    bool installed_ = false;
    int error_ = 0;
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// Writes the outputs from the file as it is, then again after every change of it, until
// SIGINT or SIGTERM. `writeOutputs` writes them from session.loadedClass and says what it
// wrote; each round is one line on `out`. `quietMs` 0 keeps the follower's quiet period.
int watchFile(const QString &file, int quietMs, Session &session,
              const std::function<QString()> &writeOutputs, QTextStream &out, QTextStream &err) {
    // Declared first and so destroyed last, after the notifier that watches its pipe. A signal
    // during the set-up is not lost: its byte waits in the pipe until the loop runs.
    StopSignals stop;
    if (stop.error() != 0) {
        err << "qbxreport: cannot watch for the end signals: " << systemErrorText(stop.error())
            << Qt::endl;
        return exitFailure;
    }
    QEventLoop loop;
    QSocketNotifier stopNotifier(stop.readEnd(), QSocketNotifier::Read);
    // The notifier works only while the loop has control, so a signal during a round lets
    // writeOutputs finish before the watch ends.
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    const auto say = [&out](const QString &what) {
        out << QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) << ' ' << what << Qt::endl;
    };
    const QString kept = QStringLiteral("; the outputs stay as they are");
    const auto sayMissing = [&] { say(file + QStringLiteral(" is missing") + kept); };
    LiveFile live;
    if (quietMs > 0)
        live.setQuietPeriod(quietMs);
    // The new class has to be in the session before writeOutputs runs, since that reads
    // session.loadedClass. The last class stays in place when the file goes missing or cannot be
    // read.
    QObject::connect(&live, &LiveFile::loaded, &loop, [&](std::shared_ptr<const ClassData> data) {
        session.loadedClass = std::move(data);
        say(writeOutputs());
    });
    QObject::connect(&live, &LiveFile::missing, &loop, sayMissing);
    QObject::connect(&live, &LiveFile::readFailed, &loop, [&](LoadError, const QString &reason) {
        say(QStringLiteral("cannot read ") + file + QStringLiteral(": ") + reason + kept);
    });
    live.follow(file, nullptr);
    // A file that is missing at the start is no error: the watch says so and enters the loop all
    // the same.
    if (live.fileMissing())
        sayMissing();
    else
        live.readNow(); // once it holds still, if it was just written
    loop.exec();
    return exitOk;
}

// The order of the steps matters: usage errors are found before the configuration and the results
// file are read, and the named output file is tested against the inputs before anything is
// written.
int runCommand(const QStringList &arguments, const QString &programDirectory, QTextStream &out,
               QTextStream &err) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the results of a QBX race file in the terminal."));
    parser.addHelpOption();
    const QCommandLineOption listOption(
        QStringLiteral("list"),
        QStringLiteral("Print the competitor list of every group, the cells of a row between "
                       "'|': a '|' in a cell is written '\\|', a '\\' as '\\\\', and control "
                       "characters as their signs (U+2400..U+2421, C1 as U+FFFD), here and in "
                       "--ranking."));
    const QCommandLineOption configOption(
        QStringLiteral("config"),
        QStringLiteral("Configuration file (default: beside the program, else "
                       "~/.config/qbxview/konfig.da0, else /etc/qbxview/konfig.da0)."),
        QStringLiteral("PATH"));
    const QCommandLineOption rankingOption(
        QStringLiteral("ranking"),
        QStringLiteral("Print the ranking as CSV: 0 all qualifying groups, 1..6 one group, 10 the "
                       "final group."),
        QStringLiteral("SELECTOR"));
    const QCommandLineOption statsOption(
        QStringLiteral("stats"),
        QStringLiteral("Print the lap statistics of --group G, --heat H as CSV: one row per "
                       "competitor with laps, by start number."));
    const QCommandLineOption allOption(
        QStringLiteral("all"),
        QStringLiteral("Print every report the print window offers, one PDF each, into DIR."),
        QStringLiteral("DIR"));
    const QCommandLineOption languageOption(
        QStringLiteral("lang"),
        QStringLiteral("Language of the reports and outputs: pl (default), en or de."),
        QStringLiteral("LANG"));
    const QCommandLineOption htmlOption(
        QStringLiteral("html"),
        QStringLiteral("Write the results site into DIR: index.html, a page per group and per "
                       "competitor, the list before the final."),
        QStringLiteral("DIR"));
    const QCommandLineOption watchOption(
        QStringLiteral("watch"),
        QStringLiteral(
            "Write the outputs (-o, --all or --html) again after every change of FILE, one "
            "line each time, until interrupted."));
    // For tests, which cannot wait the half second after each change a timing program needs.
    QCommandLineOption quietOption(QStringLiteral("watch-quiet-ms"), QString(),
                                   QStringLiteral("MS"));
    quietOption.setFlags(QCommandLineOption::HiddenFromHelp);
    const ReportOptions reportOptions;
    parser.addOption(listOption);
    parser.addOption(allOption);
    parser.addOption(htmlOption);
    parser.addOption(watchOption);
    parser.addOption(quietOption);
    parser.addOption(rankingOption);
    parser.addOption(statsOption);
    parser.addOption(configOption);
    parser.addOption(languageOption);
    for (const QCommandLineOption &o :
         {reportOptions.report, reportOptions.group, reportOptions.heat, reportOptions.slot,
          reportOptions.output, reportOptions.size, reportOptions.comment})
        parser.addOption(o);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Results file (.daV, .daO, .daH)."));

    // parse() only reports, whereas process() would print the error or the help itself and end the
    // program. Here the texts have to go to the given streams and the code back to the caller.
    if (!parser.parse(arguments)) {
        err << "qbxreport: " << parser.errorText() << '\n' << parser.helpText() << Qt::endl;
        return exitUsage;
    }
    // Asked before the actions are counted, as --help alone names neither an action nor a file.
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText() << Qt::flush;
        return exitOk;
    }
    const QStringList files = parser.positionalArguments();
    const bool stats = parser.isSet(statsOption);
    // Each option adds 0 or 1, so the sum is 1 exactly when one action was chosen; --list with
    // --ranking gives 2 and is refused.
    const int actions = int(parser.isSet(listOption)) + int(parser.isSet(rankingOption)) +
                        int(parser.isSet(reportOptions.report)) + int(parser.isSet(allOption)) +
                        int(parser.isSet(htmlOption)) + int(stats);
    if (actions != 1 || files.size() != 1) {
        err << "qbxreport: give one results file and one of --list, --ranking, --stats, "
               "--report, --all, --html\n"
            << parser.helpText() << Qt::endl;
        return exitUsage;
    }
    const std::optional<Language> language = parser.isSet(languageOption)
                                                 ? languageFromCode(parser.value(languageOption))
                                                 : std::optional<Language>(Language::Polish);
    if (!language) {
        err << "qbxreport: the language is pl, en or de, not " << parser.value(languageOption)
            << Qt::endl;
        return exitFailure;
    }
    int statsGroup = 0;
    int statsHeat = 1;
    if (stats) {
        if (!parser.isSet(reportOptions.group) ||
            !parseNumber(parser.value(reportOptions.group), 0, 6, statsGroup)) {
            err << "qbxreport: give the group with --group 0..6" << Qt::endl;
            return exitUsage;
        }
        if (!parser.isSet(reportOptions.heat) ||
            !parseNumber(parser.value(reportOptions.heat), 1, 4, statsHeat)) {
            err << "qbxreport: give the heat with --heat 1..4" << Qt::endl;
            return exitUsage;
        }
    }
    int selector = 0;
    if (parser.isSet(rankingOption) && !parseSelector(parser.value(rankingOption), selector)) {
        err << "qbxreport: the ranking selector is 0, 1 to 6 or 10, not "
            << parser.value(rankingOption) << Qt::endl;
        return exitUsage;
    }

    ReportRequest request;
    if (parser.isSet(reportOptions.report)) {
        if (const auto problem = parseReportRequest(parser, reportOptions, request)) {
            err << "qbxreport: " << *problem << Qt::endl;
            return exitUsage;
        }
    }
    const bool textToFile = (parser.isSet(listOption) || parser.isSet(rankingOption) || stats) &&
                            parser.isSet(reportOptions.output);
    const QString textOutput = textToFile ? parser.value(reportOptions.output) : QString();
    if (textToFile && textOutput.isEmpty()) {
        err << "qbxreport: give the file with -o" << Qt::endl;
        return exitUsage;
    }
    const bool watch = parser.isSet(watchOption);
    // Only a text action without -o is stopped here: parseReportRequest has already insisted on an
    // output, and --all and --html name a folder.
    if (watch && !textToFile && !parser.isSet(reportOptions.report) && !parser.isSet(allOption) &&
        !parser.isSet(htmlOption)) {
        err << "qbxreport: --watch writes files again and again: give -o OUT, --all DIR or "
               "--html DIR"
            << Qt::endl;
        return exitUsage;
    }
    // 0 means not given, which watchFile takes as the follower's own period; that is why the
    // option itself starts at 1.
    int quietMs = 0;
    if (parser.isSet(quietOption) && !parseNumber(parser.value(quietOption), 1, 60000, quietMs)) {
        err << "qbxreport: --watch-quiet-ms is 1 to 60000" << Qt::endl;
        return exitUsage;
    }

    StreamDialogs dialogs(err);
    const QString configPath = parser.isSet(configOption) ? parser.value(configOption)
                                                          : defaultConfigPath(programDirectory);
    // What this run reads is never written, whatever name, link or hard link leads to it.
    const QStringList inputs{files.first(), configPath};
    // At most one of the two is set, as --report and the text actions exclude each other. --all
    // and --html make their file names later, so there the inputs are passed to the writers
    // instead.
    for (const QString &output : {request.output, textOutput}) {
        const QString conflict = outputInputConflict(output, inputs);
        if (!conflict.isEmpty()) {
            err << "qbxreport: " << conflict << Qt::endl;
            return exitFailure;
        }
    }
    // A configuration that cannot be read does not end the run. The message is shown and the work
    // goes on with the contents that readConfigurationFile returned.
    const ConfigurationRead configuration = readConfigurationFile(configPath);
    if (!configuration.loaded)
        reportMissingConfiguration(dialogs, *language);

    Session session; // this run's own
    session.configuration = configuration.configuration;
    session.language = *language; // the reports' texts as the viewer prints them
    const QString &file = files.first();
    // One function for the terminal, a file and each round of a watch, so that they cannot drift
    // apart. The ranking is computed anew from the class given.
    const auto textOf = [&](const ClassData &loaded, QTextStream &stream) {
        if (parser.isSet(rankingOption))
            printRanking(rank(loaded, selector), loaded.workMode, session.language, stream);
        else if (stats)
            stream << heatStatsCsv(loaded, statsGroup, statsHeat - 1) << Qt::flush;
        else
            printList(loaded, session.configuration.transponders, session.language, stream);
    };
    const auto writeText = [&]() {
        QByteArray text; // the same UTF-8 bytes as on the standard output
        {
            // The stream lives in a block of its own: its destructor flushes the rest into text
            // before text is written to the file.
            QTextStream stream(&text);
            textOf(*session.loadedClass, stream);
        }
        QString error;
        if (!writeFileSafely(textOutput, text, inputs, error)) {
            err << "qbxreport: " << error << Qt::endl;
            return false;
        }
        return true;
    };

    if (watch) {
        if (!workModeForExtension(file)) {
            reportLoadFailure(extensionErrorMessage(file, session.language), QString(), err);
            return exitFailure;
        }
        QStringList lastWritten; // by this watch, into --all's folder
        // Writes the chosen outputs once and returns the line for watchFile to print. The reasons
        // for a failure go to err; a failed round does not end the watch. It captures by
        // reference, so it may run only while this function does.
        const auto writeOutputs = [&]() -> QString {
            if (parser.isSet(reportOptions.report))
                return printReport(request, session, configuration, inputs, err) == exitOk
                           ? QStringLiteral("wrote ") + request.output
                           : QStringLiteral("did not write ") + request.output;
            if (parser.isSet(htmlOption)) {
                const QString directory = parser.value(htmlOption);
                SiteWriteResult site;
                if (!writeSiteFor(directory, session, true, inputs, err, site))
                    return QStringLiteral("did not write the site in ") + directory;
                QString line = QStringLiteral("wrote %1 files of the site to %2")
                                   .arg(site.written.size())
                                   .arg(directory);
                if (!site.removed.isEmpty())
                    line += QStringLiteral(", removed %1 no longer made").arg(site.removed.size());
                return line;
            }
            if (!parser.isSet(allOption))
                return (writeText() ? QStringLiteral("wrote ") : QStringLiteral("did not write ")) +
                       textOutput;
            const QString directory = parser.value(allOption);
            const AllWritten all = printAll(directory, session, configuration, inputs, err);
            // The folder could not be made. Returning here leaves lastWritten alone, so a later
            // round can still remove outdated files.
            if (all.offered.isEmpty() && all.result != exitOk)
                return QStringLiteral("did not write ") + directory;
            // Reports the class no longer offers (another class, fewer groups) would pass for
            // current ones; only this watch's own go.
            int removed = 0;
            // If the last round wrote heat-g3-h1.pdf and the class now has no group 3, that file
            // is removed. A report that is offered but failed this time is still in offered, so
            // its old file is not removed here.
            for (const QString &old : lastWritten)
                if (!all.offered.contains(old) && removeFile(old))
                    ++removed;
            lastWritten = all.written;
            const QString count = QString::number(all.written.size());
            // One arg() call with several strings fills all markers in one pass, so a % in the
            // folder name is left as it is.
            QString line = all.written.size() == all.offered.size()
                               ? QStringLiteral("wrote %1 files to %2").arg(count, directory)
                               : QStringLiteral("wrote %1 of %2 files to %3")
                                     .arg(count, QString::number(all.offered.size()), directory);
            if (removed > 0)
                line += QStringLiteral(", removed %1 no longer offered").arg(removed);
            return line;
        };
        return watchFile(file, quietMs, session, writeOutputs, out, err);
    }

    session.loadedClass = loadResults(file, session.language, err);
    if (!session.loadedClass)
        return exitFailure;
    if (parser.isSet(reportOptions.report))
        return printReport(request, session, configuration, inputs, err);
    if (parser.isSet(htmlOption)) {
        SiteWriteResult site;
        if (!writeSiteFor(parser.value(htmlOption), session, false, inputs, err, site))
            return exitFailure;
        // The site lists its files relative to the folder, so they are joined with it here;
        // printAll returns paths that already contain it.
        const QDir dir(parser.value(htmlOption));
        for (const QString &written : site.written)
            out << dir.filePath(written) << '\n';
        out.flush();
        return exitOk;
    }
    if (parser.isSet(allOption)) {
        const AllWritten all =
            printAll(parser.value(allOption), session, configuration, inputs, err);
        for (const QString &written : all.written)
            out << written << '\n';
        out.flush();
        return all.result;
    }
    if (textOutput.isEmpty()) {
        textOf(*session.loadedClass, out);
        return exitOk;
    }
    return writeText() ? exitOk : exitFailure;
}

} // namespace

int runReportCommand(const QStringList &arguments, const QString &programDirectory,
                     QTextStream &out, QTextStream &err) {
    const int result = runCommand(arguments, programDirectory, out, err);
    // A full disk or a closed pipe behind the standard output shows at the flush at the latest.
    out.flush();
    // The stream keeps its first error, so this one test covers every write of the run. Such an
    // error replaces even a successful result, since a script would otherwise take cut-off output
    // for complete.
    if (out.status() == QTextStream::Ok)
        return result;
    // The cast gives null when the stream writes to a string or to a device that is not a file;
    // the message then comes without a reason.
    const auto *file = qobject_cast<const QFileDevice *>(out.device());
    err << "qbxreport: cannot write the standard output";
    if (file && file->error() != QFileDevice::NoError)
        err << ": " << file->errorString();
    err << Qt::endl;
    return exitFailure;
}

} // namespace qbx
