#include "fixtures.h"
#include "pdftext.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace qbx;
using qbxtest::emptyTable;
using qbxtest::entrant;
using qbxtest::pdfText;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run qbxreport(const QStringList &arguments) {
    QProcess p;
    p.start(QStringLiteral(QBXREPORT), arguments);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString config;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        config = dir.filePath("konfig.da0");
        QVERIFY(gen::writeFile(config, gen::encodeConfig(gen::sampleConfig())));
    }

    void listShowsTheBoardCells() {
        gen::GroupTable t = emptyTable();
        t[0][0].firstName.assign("QBX-V3.5");
        t[1][0].heatProgress = 13;
        CompetitorRecord &a =
            entrant(t, 1, 2, QString::fromUtf8("Żółć"), QString::fromUtf8("Łucja"));
        a.licenceNo.assign("12345678901234567");
        a.frequency[0] = 17;
        a.transponder[0] = 4711;
        entrant(t, 1, 3, "   ", "Ghost").status[0] = 5; // blank surname: an empty slot
        entrant(t, 0, 13, "Hidden", "Row");             // the final shows 12 rows in mode V
        const QString file = dir.filePath("list.daV");
        QVERIFY(gen::writeFile(file, gen::encodeResultsFile(t)));

        const Run run = qbxreport({"--list", file, "--config", config});
        QCOMPARE(run.exitCode, 0);
        QStringList lines = run.out.split('\n');
        QCOMPARE(lines.value(0), QString("class: QBX-V3.5"));
        QCOMPARE(lines.value(1), QString("mode: V"));
        QCOMPARE(lines.value(2), QString("group 0 progress 0"));
        QCOMPARE(lines.value(3), QString("group 1 progress 16"));
        QCOMPARE(lines.value(4),
                 QString::fromUtf8("2| Żółć| Łucja| 1234567890123456|  26.965|4711 "));
        QCOMPARE(lines.value(5), QString("group 2 progress 0"));
        QCOMPARE(lines.mid(6, 5), (QStringList{"group 3 progress 0", "group 4 progress 0",
                                               "group 5 progress 0", "group 6 progress 0", ""}));
        QVERIFY(run.err.isEmpty());
    }

    void rankingAsCsv() {
        gen::GroupTable t = emptyTable();
        t[0][0].firstName.assign("QBX-H1");
        CompetitorRecord &a = entrant(t, 1, 1, "Nowak, \"Jr\"", "Jan");
        a.lapTime[98] = 1.5 / 86400.0; // 1500 points
        a.lapTime[97] = 0.002 / 86400.0;
        CompetitorRecord &b = entrant(t, 1, 4, "Kot", "Ala");
        b.status[0] = -1000;
        const QString file = dir.filePath("rank.daH");
        QVERIFY(gen::writeFile(file, gen::encodeResultsFile(t)));

        const Run run = qbxreport({"--ranking", "1", "--config", config, file});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out,
                 QString("position,place,group,start_no,surname,first_name,licence,total,heats,"
                         "laps,penalties,ride_time,tie_sum\r\n"
                         "1,1,1,1,\"Nowak, \"\"Jr\"\"\",Jan,,1500,1,0,0,,2\r\n"
                         "2,0,1,4,Kot,Ala,,-1000,,0,0,,0\r\n"));
    }

    void samplesAreReadable() {
        for (const QString &name : QDir(QBX_BIN_DIR "/DANE").entryList(QDir::Files)) {
            const QString file = QBX_BIN_DIR "/DANE/" + name;
            Run run = qbxreport({"--list", file});
            QCOMPARE(run.exitCode, 0);
            QVERIFY(run.out.startsWith("class: QBX-"));
            QVERIFY2(run.out.count('|') > 5 * 10, qPrintable(run.out));
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
            run = qbxreport({"--ranking", "0", file});
            QCOMPARE(run.exitCode, 0);
            QVERIFY(run.out.count("\r\n") > 1);
        }
    }

    void errors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("extension")
            << QStringList{"--list", "x.DAV"} << 1
            << QString::fromUtf8(
                   " Błęd rozszeżenia pliku x.DAV\r\n\r\n Dane z pliku nie są wczytane. ");
        QTest::newRow("missing") << QStringList{"--list", "/nonexistent/a.daO"} << 1
                                 << QString("Blad odczytu /nonexistent/a.daO");
        QTest::newRow("no action") << QStringList{"a.daV"} << 2 << QString();
        QTest::newRow("two files") << QStringList{"--list", "a.daV", "b.daV"} << 2 << QString();
        QTest::newRow("bad selector") << QStringList{"--ranking", "7", "a.daV"} << 2 << QString();
        QTest::newRow("unknown option") << QStringList{"--lst", "a.daV"} << 2 << QString();
        const QStringList startList{"a.daV", "--report", "start-list", "-o", "a.pdf"};
        QTest::newRow("bad report")
            << QStringList{"a.daV", "--report", "results", "-o", "a.pdf"} << 2
            << QString("start-list, heat, final, summary, before-final or laps");
        QTest::newRow("no output")
            << QStringList{"a.daV", "--report", "start-list", "--group", "1"} << 2 << QString();
        QTest::newRow("group 7") << startList + QStringList{"--group", "7"} << 2 << QString();
        QTest::newRow("no group") << startList << 2 << QString();
        QTest::newRow("heat 0") << QStringList{"a.daV",  "--report", "heat", "--group", "1",
                                               "--heat", "0",        "-o",   "a.pdf"}
                                << 2 << QString();
        QTest::newRow("heat 5") << QStringList{"a.daV",  "--report", "heat", "--group", "1",
                                               "--heat", "5",        "-o",   "a.pdf"}
                                << 2 << QString();
        QStringList sixComments = startList + QStringList{"--group", "1"};
        for (int i = 0; i < 6; ++i)
            sixComments << "--comment"
                        << "c";
        QTest::newRow("six comments") << sixComments << 2 << QString();
        QTest::newRow("bad size") << startList + QStringList{"--group", "1", "--size", "large"} << 2
                                  << QString();
        QTest::newRow("unwritable output")
            << QStringList{QBX_BIN_DIR "/DANE/" + gen::sampleFileName(ModeV), "--report", "final",
                           "-o", "/nonexistent/dir/a.pdf"}
            << 1 << QString("the report was not printed");
    }
    void errors() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run run = qbxreport(arguments + QStringList{"--config", config});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(run.out.isEmpty());
        if (!message.isEmpty())
            QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    // The PDF's text positions in points of 25.4 / 72 mm. The entrant row starts at 16 mm, the
    // signature at 120 mm and 6 layout mm below the last line: one row ends at 71 and the
    // comment block adds 45 in normal size (122 mm); small is compact and has no comments:
    // 0.7 x (64 + 6) = 49 mm.
    void reportPdfPutsTextsAtTheirMillimetres_data() {
        QTest::addColumn<std::int32_t>("configSize");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<double>("signatureTop");
        QTest::newRow("normal") << printSizeNormal << QStringList{} << 122.0;
        QTest::newRow("small from the configuration") << printSizeSmall << QStringList{} << 49.0;
        QTest::newRow("size option wins")
            << printSizeSmall << QStringList{"--size", "normal"} << 122.0;
    }
    void reportPdfPutsTextsAtTheirMillimetres() {
        QFETCH(std::int32_t, configSize);
        QFETCH(QStringList, extra);
        QFETCH(double, signatureTop);
        const QString configPath = dir.filePath(QString("size%1.da0").arg(configSize));
        QVERIFY(gen::writeFile(configPath, gen::encodeConfig(gen::sampleConfig(configSize))));
        gen::GroupTable t = emptyTable();
        t[0][0].firstName.assign("QBX-V3.5");
        t[2][0].firstName.assign("V3.5");
        entrant(t, 2, 12, "Kowalski", "Jan");
        const QString file = dir.filePath("pdf.daV");
        QVERIFY(gen::writeFile(file, gen::encodeResultsFile(t)));
        const QString pdf = dir.filePath("start.pdf");
        const Run run = qbxreport(QStringList{file, "--report", "start-list", "--group", "2", "-o",
                                              pdf, "--config", configPath} +
                                  extra);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));

        QProcess p;
        p.start("pdftotext", {"-bbox", pdf, "-"});
        QVERIFY(p.waitForFinished(30000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        const auto wordBox = [&](const QString &word) {
            const QRegularExpression re(
                QString(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>%1</word>)re").arg(word));
            const QRegularExpressionMatch m = re.match(html);
            return m.hasMatch() ? QPointF(m.captured(1).toDouble() * 25.4 / 72,
                                          m.captured(2).toDouble() * 25.4 / 72)
                                : QPointF(-1, -1);
        };
        const QPointF number = wordBox("12");
        QVERIFY2(std::abs(number.x() - 16.0) < 0.3, qPrintable(QString::number(number.x())));
        const QPointF surname = wordBox("Kowalski");
        QVERIFY2(std::abs(surname.x() - (16.0 + 5 * 25.4 / 12)) < 0.3,
                 qPrintable(QString::number(surname.x()))); // character 6 at 10 pt
        const QPointF signature = wordBox("Podpis");
        QVERIFY2(std::abs(signature.x() - 120.0) < 0.3, qPrintable(QString::number(signature.x())));
        QVERIFY2(std::abs(signature.y() - signatureTop) < 1.0,
                 qPrintable(QString::number(signature.y())));
    }

    void newReportsToPdf_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("title");
        QTest::newRow("summary") << QStringList{"--report", "summary", "--group", "1"}
                                 << QStringLiteral("wyniki");
        QTest::newRow("before final")
            << QStringList{"--report", "before-final"} << QString::fromUtf8("lista przed finałem");
        QTest::newRow("laps") << QStringList{"--report", "laps", "--group", "1",
                                             "--slot",   "1",    "--heat",  "1"}
                              << QString::fromUtf8("czasy okrążeń");
    }
    void newReportsToPdf() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, title);
        const QString pdf = dir.filePath("new.pdf");
        QFile::remove(pdf);
        const Run run = qbxreport(QStringList{QBX_BIN_DIR "/DANE/" + gen::sampleFileName(ModeO)} +
                                  arguments + QStringList{"-o", pdf, "--config", config});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(title), qPrintable(text));
    }

    void newReportUsageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("summary without group") << QStringList{"--report", "summary"};
        QTest::newRow("before final with group")
            << QStringList{"--report", "before-final", "--group", "1"};
        QTest::newRow("laps without slot")
            << QStringList{"--report", "laps", "--group", "1", "--heat", "1"};
        QTest::newRow("laps slot 16")
            << QStringList{"--report", "laps", "--group", "1", "--slot", "16", "--heat", "1"};
        QTest::newRow("slot on a summary")
            << QStringList{"--report", "summary", "--group", "1", "--slot", "2"};
        QTest::newRow("all and report") << QStringList{"--all", "x", "--report", "before-final"};
    }
    void newReportUsageErrors() {
        QFETCH(QStringList, arguments);
        const Run run =
            qbxreport(QStringList{"a.daV", "-o", "a.pdf", "--config", config} + arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
    }

    // The final group in mode H is ranked alone: its competitor in slot 1 gets the row, not
    // the qualifier in slot 2 of group 1.
    void summaryOfTheModeHFinalGroupRanksItAlone() {
        gen::GroupTable t = emptyTable();
        t[0][0].firstName.assign("H1");
        entrant(t, 0, 1, "Finalista").lapTime[98] = 0.04 / 86400.0;
        entrant(t, 1, 2, "Eliminator").lapTime[98] = 0.05 / 86400.0;
        entrant(t, 2, 1, "Drugi"); // two groups: the final group has heats and a summary
        const QString file = dir.filePath("final.daH");
        QVERIFY(gen::writeFile(file, gen::encodeResultsFile(t)));
        const QString pdf = dir.filePath("final-summary.pdf");
        const Run run =
            qbxreport({file, "--report", "summary", "--group", "0", "-o", pdf, "--config", config});
        QCOMPARE(run.exitCode, 0);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QString::fromUtf8("grupa finałowa")), qPrintable(text));
        QVERIFY2(text.contains("Finalista") && !text.contains("Eliminator"), qPrintable(text));
    }

    // Into a directory that does not exist yet; every listed file is a PDF there, and nothing
    // else is written.
    void allWritesTheOfferedReports() {
        for (const QString &name : QDir(QBX_BIN_DIR "/DANE").entryList(QDir::Files)) {
            const QString out = dir.filePath("all/" + name);
            const Run run =
                qbxreport({QBX_BIN_DIR "/DANE/" + name, "--all", out, "--config", config});
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
            QStringList listed = run.out.split('\n', Qt::SkipEmptyParts);
            for (QString &path : listed) {
                QVERIFY2(QFileInfo(path).size() > 1000, qPrintable(path));
                path = QFileInfo(path).fileName();
            }
            QStringList written = QDir(out).entryList(QDir::Files);
            listed.sort();
            QCOMPARE(written, listed);
            for (const char *expected : {"start-list-g1.pdf", "summary-g1.pdf", "heat-g1-h1.pdf"})
                QVERIFY2(listed.contains(expected), qPrintable(listed.join(' ')));
            if (!name.endsWith(".daH")) // the final group of modes V and O is a final
                QVERIFY(listed.contains("before-final.pdf"));
            QVERIFY(pdfText(QDir(out).filePath("summary-g1.pdf")).contains("wyniki"));
        }
    }

    void missingConfigurationIsReportedAndReadingGoesOn() {
        const QString file = QBX_BIN_DIR "/DANE/" + gen::sampleFileName(ModeV);
        const Run run = qbxreport({"--list", file, "--config", dir.filePath("none.da0")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains("BRAK ZBIORU KONFIGURACYJNEGO"));
        QVERIFY(run.out.startsWith("class: QBX-"));
    }
};

QBX_TEST_CLASS(TestCli)
#include "test_cli.moc"
