#include "reportcli.h"

#include "config.h"
#include "formatting.h"
#include "listboard.h"
#include "ranking.h"
#include "record.h"
#include "resultsfile.h"

#include <QCommandLineParser>

namespace qbx {

namespace {

// Messages that the viewer shows in dialogs go to standard error here.
class StreamDialogs : public MessageDialogs {
public:
    explicit StreamDialogs(QTextStream &err) : err_(err) {}
    DialogAnswer show(const MessageRequest &request) override {
        QString text = request.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        err_ << "qbxreport: " << text.simplified() << Qt::endl;
        return request.buttons == DialogButtons::Ok ? DialogAnswer::Ok : DialogAnswer::Yes;
    }

private:
    QTextStream &err_;
};

// Loads a results file the way the open command does: extension, read, normalise, name.
bool loadResults(const QString &fileName, QString &className, QTextStream &err) {
    const auto mode = workModeForExtension(fileName);
    if (!mode) {
        err << extensionErrorMessage(fileName) << Qt::endl;
        return false;
    }
    workMode = *mode;
    resetGroups();
    if (!readResultsFile(fileName)) {
        err << readErrorMessage(fileName) << Qt::endl;
        return false;
    }
    normaliseLoadedGroups();
    className = takeClassName();
    return true;
}

void printList(const QString &className, QTextStream &out) {
    out << "class: QBX-" << className << '\n';
    out << "mode: " << workModeLetter(workMode) << '\n';
    for (int g : offeredGroups()) {
        out << "group " << g << " progress " << groups[g][0].heatProgress << '\n';
        for (int row = 1; row <= listRowCount(g); ++row) {
            const ListRowCells cells = listRowCells(g, row);
            if (groups[g][row].status[0] == statusEmpty)
                continue;
            QStringList parts(cells.begin(), cells.end());
            out << parts.join(u'|') << '\n';
        }
    }
    out.flush();
}

QString csvField(const QString &field) {
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\r') &&
        !field.contains(u'\n'))
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void printCsvRow(const QStringList &fields, QTextStream &out) {
    QStringList quoted;
    for (const QString &f : fields)
        quoted << csvField(f);
    out << quoted.join(u',') << "\r\n";
}

void printRanking(QTextStream &out) {
    const bool modeH = workMode == ModeH;
    QStringList header{"position", "place", "group", "start_no", "surname",   "first_name",
                       "licence",  "total", "heats", "laps",     "penalties", "ride_time"};
    if (modeH)
        header << "tie_sum";
    printCsvRow(header, out);
    for (int k = 1; k <= rankCount; ++k) {
        const CompetitorRecord &r = rankBuffer[k];
        if (r.surname.isBlank())
            continue;
        const int heats = r.heatNo[0] % 10000;
        QStringList row{QString::number(k),
                        QString::number(modeH ? (r.place[0] >> 8) & 0xFF : k),
                        QString::number(r.heatNo[0] / 10000),
                        QString::number(r.startNo),
                        trimmedText(r.surname.text()),
                        trimmedText(r.firstName.text()),
                        trimmedText(r.licenceNo.text()),
                        QString::number(r.status[0]),
                        heats == 0 ? QString() : QString::number(heats),
                        QString::number(r.laps[0]),
                        QString::number(r.penalties[0]),
                        trimmedText(formatTime(heatTime(r, 0)))};
        if (modeH)
            row << QString::number(tieSum(r));
        printCsvRow(row, out);
    }
    out.flush();
}

bool parseSelector(const QString &text, int &selector) {
    bool ok = false;
    selector = text.toInt(&ok);
    return ok && ((selector >= 0 && selector <= 6) || selector == rankFinalGroup);
}

} // namespace

int runReportCommand(const QStringList &arguments, const QString &programDirectory,
                     QTextStream &out, QTextStream &err) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the results of a QBX race file in the terminal."));
    parser.addHelpOption();
    const QCommandLineOption listOption(
        QStringLiteral("list"), QStringLiteral("Print the competitor list of every group."));
    const QCommandLineOption configOption(
        QStringLiteral("config"),
        QStringLiteral("Configuration file (default: beside the program)."),
        QStringLiteral("PATH"));
    const QCommandLineOption rankingOption(
        QStringLiteral("ranking"),
        QStringLiteral("Print the ranking as CSV: 0 all qualifying groups, 1..6 one group, 10 the "
                       "final group."),
        QStringLiteral("SELECTOR"));
    parser.addOption(listOption);
    parser.addOption(rankingOption);
    parser.addOption(configOption);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Results file (.daV, .daO, .daH)."));

    if (!parser.parse(arguments)) {
        err << "qbxreport: " << parser.errorText() << '\n' << parser.helpText() << Qt::endl;
        return exitUsage;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText() << Qt::flush;
        return exitOk;
    }
    const QStringList files = parser.positionalArguments();
    const int actions = int(parser.isSet(listOption)) + int(parser.isSet(rankingOption));
    if (actions != 1 || files.size() != 1) {
        err << "qbxreport: give one results file and one of --list, --ranking\n"
            << parser.helpText() << Qt::endl;
        return exitUsage;
    }
    int selector = 0;
    if (parser.isSet(rankingOption) && !parseSelector(parser.value(rankingOption), selector)) {
        err << "qbxreport: the ranking selector is 0, 1 to 6 or 10, not "
            << parser.value(rankingOption) << Qt::endl;
        return exitUsage;
    }

    StreamDialogs dialogs(err);
    programDir = programDirectory;
    const QString configPath =
        parser.isSet(configOption) ? parser.value(configOption) : defaultConfigPath();
    readConfigurationFrom(configPath, nullptr, ConfigurationPorts{nullptr, &dialogs});

    QString className;
    if (!loadResults(files.first(), className, err))
        return exitFailure;
    if (parser.isSet(rankingOption)) {
        computeRanking(selector);
        printRanking(out);
    } else {
        printList(className, out);
    }
    return exitOk;
}

} // namespace qbx
