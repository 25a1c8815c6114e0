/*
 * Checks that printing to a PDF file either puts a new page in place or leaves the earlier file as
 * it was. Each test starts with a report.pdf holding "old" and a printer whose own output name is
 * previous.pdf, then gives printToPdfFile() a drawing callback. Afterwards the tests look at the
 * target, the folder's entries and the printer's file name, so a leftover temporary or a changed
 * printer setting shows as a failure.
 */
#include "pdfoutput.h"
#include "qtcanvas.h"

#include "pdftext.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace qbx;

namespace {

QByteArray readAll(const QString &path) {
    QFile f(path);
    // The marker keeps a file that cannot be opened from passing for an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QString &folder) {
    // Hidden entries are listed too, so a temporary with a dot name is also found.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// report.pdf with "old" in it.
QString earlierFile(const QTemporaryDir &d) {
    QString path = d.filePath("report.pdf");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("old") != 3)
        qFatal("cannot write fixture");
    return path;
}

bool drawWord(PageCanvas &canvas) {
    if (!canvas.beginDocument())
        return false;
    canvas.drawText(600, 600, QStringLiteral("Regaty"));
    return canvas.endDocument();
}

} // namespace

class TestPdfOutput : public QObject {
    Q_OBJECT

private slots:
    // The page replaces the earlier file whole, and the printer is left with the name it had.
    void printsIntoPlaceAndRestoresTheName() {
        QTemporaryDir d;
        const QString target = earlierFile(d);
        const std::unique_ptr<QPrinter> printer = makePdfPrinter(d.filePath("previous.pdf"));
        QString error;
        QVERIFY2(printToPdfFile(*printer, target, {}, drawWord, error), qPrintable(error));
        QCOMPARE(printer->outputFileName(), d.filePath("previous.pdf"));
        QCOMPARE(printer->outputFormat(), QPrinter::PdfFormat);
        QVERIFY(qbxtest::pdfText(target).contains("Regaty"));
        // previous.pdf must not appear here: it is the printer's name, and nothing was printed to
        // it.
        QCOMPARE(entries(d.path()), QStringList{"report.pdf"});
    }

    // Nothing is drawn over an input, and a failed drawing keeps the earlier file; both say
    // why and leave no temporary.
    void failuresKeepTheEarlierFile_data() {
        QTest::addColumn<bool>("targetIsInput");
        QTest::addColumn<QString>("message");
        QTest::newRow("target is an input") << true << QString("%1 is an input of this run");
        QTest::newRow("drawing fails") << false << QString("The page for %1 was not drawn");
    }
    void failuresKeepTheEarlierFile() {
        QFETCH(bool, targetIsInput);
        QFETCH(QString, message);
        QTemporaryDir d;
        const QString target = earlierFile(d);
        const std::unique_ptr<QPrinter> printer = makePdfPrinter(d.filePath("previous.pdf"));
        bool drawn = false;
        QString error;
        const bool printed = printToPdfFile(
            *printer, target, targetIsInput ? QStringList{target} : QStringList{},
            [&](PageCanvas &canvas) {
                // The page is drawn to its end and its result ignored; the false returned below is
                // what makes the drawing fail.
                drawn = true;
                drawWord(canvas);
                return false;
            },
            error);
        QVERIFY(!printed);
        // With an input as target the callback must not run at all, so the refusal has to come
        // before any drawing.
        QCOMPARE(drawn, !targetIsInput);
        QVERIFY2(error.contains(message.arg(target)), qPrintable(error));
        QCOMPARE(readAll(target), QByteArray("old"));
        QCOMPARE(entries(d.path()), QStringList{"report.pdf"});
        QCOMPARE(printer->outputFileName(), d.filePath("previous.pdf"));
    }
};

QBX_TEST_CLASS(TestPdfOutput)
#include "test_pdfoutput.moc"
