/*
 * Turns the command line into one of three jobs: a simulated results file, a configuration file,
 * or a whole sample directory. The two single-file jobs build their bytes in memory and share one
 * write at the end, so a bad argument is reported before the output file is touched. The sample
 * job leaves earlier, because writeSampleSet does its own writing. Every failure found here goes
 * through fail to stderr with exit code 1.
 */
#include "generator.h"

#include "codepage.h"
#include "resultsfile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The result is meant as main's exit code, so a caller can report and leave in a single return
// statement.
int fail(const QString &message) {
    QTextStream(stderr) << "qbxgen: " << message << Qt::endl;
    return 1;
}

// Trimming and upper-casing come first, so " v " gives ModeV. Empty text or "VO" matches nothing
// and gives nullopt, which main must check before dereferencing.
std::optional<qbx::WorkMode> parseMode(const QString &text) {
    const QString m = text.trimmed().toUpper();
    if (m == u"V")
        return qbx::ModeV;
    if (m == u"O")
        return qbx::ModeO;
    if (m == u"H")
        return qbx::ModeH;
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qbxgen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes test data for the viewer: a results file of one class, konfig.da0, or the whole "
        "sample set (DIR/DANE/*.daV|daO|daH and DIR/konfig.da0)."));
    parser.addHelpOption();
    const QCommandLineOption modeOption(QStringLiteral("mode"),
                                        QStringLiteral("Results file of work mode V, O or H."),
                                        QStringLiteral("V|O|H"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Seed of the simulation (default 1)."),
                                        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption groupsOption(
        QStringLiteral("groups"),
        QStringLiteral("Qualifying groups in modes V and O, 1 to 6 (default: by the seed)."),
        QStringLiteral("N"));
    const QCommandLineOption completeOption(QStringLiteral("complete"),
                                            QStringLiteral("Every heat closed, the final too."));
    const QCommandLineOption classOption(QStringLiteral("class"),
                                         QStringLiteral("Class name as stored (default QBX-...)."),
                                         QStringLiteral("NAME"));
    const QCommandLineOption configOption(QStringLiteral("config"),
                                          QStringLiteral("Write konfig.da0 instead."));
    const QCommandLineOption printSizeOption(
        QStringLiteral("print-size"),
        QStringLiteral("Print size entry of konfig.da0: 0 small, 255 normal (default 255)."),
        QStringLiteral("N"), QStringLiteral("255"));
    const QCommandLineOption samplesOption(QStringLiteral("samples"),
                                           QStringLiteral("Write the sample set into DIR."),
                                           QStringLiteral("DIR"));
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
                                          QStringLiteral("File to write."), QStringLiteral("FILE"));
    parser.addOptions({modeOption, seedOption, groupsOption, completeOption, classOption,
                       configOption, printSizeOption, samplesOption, outputOption});
    // Needs the options registered above. It ends the program itself for --help, an unknown option
    // or a missing option value, so nothing below handles those cases.
    parser.process(app);

    // Placed after process() so that --help works even without the code page, and before any data
    // is built.
    if (!qbx::codePageAvailable())
        return fail(qbx::codePageFailureText());

    // Each isSet counts as 0 or 1: --mode with --config adds up to 2, no task option to 0, and
    // both are refused.
    const int tasks = int(parser.isSet(modeOption)) + int(parser.isSet(configOption)) +
                      int(parser.isSet(samplesOption));
    if (tasks != 1)
        return fail(QStringLiteral("give exactly one of --mode, --config, --samples (see --help)"));

    QString error;
    // Only the directory is read here; -o, --seed and the other options have no effect on this
    // job.
    if (parser.isSet(samplesOption)) {
        if (!qbx::gen::writeSampleSet(parser.value(samplesOption), &error))
            return fail(error);
        return 0;
    }

    const QString output = parser.value(outputOption);
    if (output.isEmpty())
        return fail(QStringLiteral("-o FILE is missing"));

    QByteArray data;
    if (parser.isSet(configOption)) {
        bool ok = false;
        // Without --print-size the parser supplies "255", so ok turns false only for text given by
        // the user that is not an int.
        const int size = parser.value(printSizeOption).toInt(&ok);
        if (!ok)
            return fail(QStringLiteral("--print-size needs a number"));
        data = qbx::gen::encodeConfig(qbx::gen::sampleConfig(size));
    } else {
        const auto mode = parseMode(parser.value(modeOption));
        if (!mode)
            return fail(QStringLiteral("--mode must be V, O or H"));
        bool ok = false;
        // toUInt refuses a minus sign and overflow: "-1" and "4294967296" both clear ok. An absent
        // option parses as 1.
        const uint seed = parser.value(seedOption).toUInt(&ok);
        if (!ok)
            return fail(QStringLiteral("--seed needs a number from 0 to 4294967295"));
        qbx::gen::SimulationOptions options;
        options.complete = parser.isSet(completeOption);
        // Without --class this is empty, which selects the default name for the mode.
        options.className = parser.value(classOption);
        // When the option is absent the field stays 0, which lets the seed choose the number. An
        // explicit 0 is refused below.
        if (parser.isSet(groupsOption)) {
            options.qualifyingGroups = parser.value(groupsOption).toInt(&ok);
            if (!ok || options.qualifyingGroups < 1 || options.qualifyingGroups > 6)
                return fail(QStringLiteral("--groups must be 1 to 6"));
        }
        // The viewer takes the work mode from the extension alone.
        if (qbx::workModeForExtension(QFileInfo(output).fileName()) != *mode)
            QTextStream(stderr) << "qbxgen: warning: the viewer will not open " << output
                                << " as mode " << parser.value(modeOption).toUpper()
                                << " (extension)" << Qt::endl;
        // Also reached after the extension warning, which does not stop the run: mode V with an
        // output ending in .daH still writes mode V data there.
        data = qbx::gen::encodeResultsFile(qbx::gen::simulateClass(*mode, seed, options));
    }
    if (!qbx::gen::writeFile(output, data, &error))
        return fail(error);
    return 0;
}
