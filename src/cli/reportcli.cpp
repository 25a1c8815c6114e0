#include "reportcli.h"

#include "config.h"
#include "listboard.h"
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

QString modeLetter() {
    switch (workMode) {
    case ModeO:
        return QStringLiteral("O");
    case ModeH:
        return QStringLiteral("H");
    default:
        return QStringLiteral("V");
    }
}

void printList(const QString &className, QTextStream &out) {
    out << "class: QBX-" << className << '\n';
    out << "mode: " << modeLetter() << '\n';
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

} // namespace

int runReportCommand(const QStringList &arguments, const QString &programDirectory, QTextStream &out,
                     QTextStream &err) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the results of a QBX race file in the terminal."));
    parser.addHelpOption();
    const QCommandLineOption listOption(QStringLiteral("list"),
                                        QStringLiteral("Print the competitor list of every group."));
    const QCommandLineOption configOption(
        QStringLiteral("config"), QStringLiteral("Configuration file (default: beside the program)."),
        QStringLiteral("PATH"));
    parser.addOption(listOption);
    parser.addOption(configOption);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Results file (.daV, .daO, .daH)."));

    if (!parser.parse(arguments)) {
        err << "qbxreport: " << parser.errorText() << '\n' << parser.helpText() << Qt::endl;
        return exitUsage;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText() << Qt::flush;
        return exitOk;
    }
    const QStringList files = parser.positionalArguments();
    if (!parser.isSet(listOption) || files.size() != 1) {
        err << "qbxreport: give one results file and what to show\n" << parser.helpText() << Qt::endl;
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
    printList(className, out);
    return exitOk;
}

} // namespace qbx
