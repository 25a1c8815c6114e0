#include "config.h"
#include "drukowanie.h"
#include "fixtures.h"
#include "jezPol.h"
#include "pdftext.h"
#include "record.h"
#include "testmain.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>

using namespace qbx;
using qbxtest::entrant;
using qbxtest::pdfText;

namespace {

struct FakeDialogs : MessageDialogs {
    QList<MessageRequest> messages;
    std::deque<DialogAnswer> answers;
    DialogAnswer show(const MessageRequest &r) override {
        messages << r;
        if (answers.empty())
            return DialogAnswer::Yes;
        const DialogAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The printer dialog answered the way a user would choose "print to file".
struct FakePrinters : PrinterPlatform {
    bool installed = true;
    QString setupPdf;  // what the printer dialog chooses
    QString pdfChoice; // what the save dialog answers; empty cancels
    int setups = 0;
    bool printerInstalled() override { return installed; }
    bool runPrinterSetup(QPrinter &printer, QWidget *) override {
        ++setups;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(setupPdf);
        return true;
    }
    std::optional<QString> choosePdfFile(QWidget *) override {
        if (pdfChoice.isEmpty())
            return std::nullopt;
        return pdfChoice;
    }
};

} // namespace

class TestPrintWindow : public QObject {
    Q_OBJECT

    FakeDialogs dialogs;
    FakePrinters printers;
    std::unique_ptr<Tdruk> w;
    QTemporaryDir dir;

    QStringList shownButtons() const {
        QStringList names;
        if (w->SpeedButton0->isVisible())
            names << "0";
        for (int h = 0; h < 4; ++h)
            if (w->heatButtons[h]->isVisible())
                names << QString::number(h + 1);
        if (w->SpeedButton10->isVisible())
            names << "10";
        if (w->SpeedButton5->isVisible())
            names << "5";
        if (w->SpeedButton6->isVisible())
            names << "6";
        return names;
    }

private slots:
    void initTestCase() {
        polishLanguageDown = true;
        w = std::make_unique<Tdruk>(dialogs, printers);
        for (const CaptionEntry &e : polishCaptionSet())
            w->applyCaption(e);
    }
    void init() {
        resetGroups();
        dialogs.messages.clear();
        dialogs.answers.clear();
        printers = FakePrinters{};
        workMode = ModeV;
        groups[0][0].firstName.assign("V3.5");
        for (int g = 1; g <= 6; ++g)
            groups[g][0].firstName.assign("V3.5");
    }
    void cleanup() { w->hide(); }
    void cleanupTestCase() { w.reset(); }

    void captions() {
        QCOMPARE(w->windowTitle(), QString("Drukowanie"));
        QCOMPARE(w->heatButtons[0]->text(), QString("Drukuj wyniki biegu 1"));
        QCOMPARE(w->SpeedButton10->text(), QString::fromUtf8("Drukuj wyniki FINAŁU"));
        QCOMPARE(w->RadioButton2->text(), QString::fromUtf8("  Mały     "));
        QCOMPARE(w->GroupBox1->title(), QString(" Komentarz do wydruku "));
    }

    void offeredReports_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("finalProgress");
        QTest::addColumn<int>("groupProgress");
        QTest::addColumn<int>("qualifyingGroups");
        QTest::addColumn<bool>("starters");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QString>("caption");
        QTest::newRow("V final, heat to print") << 1 << 0 << 8 << 0 << 2 << true << "0 10 6"
                                                << "V3.5 grupa finałowa";
        QTest::newRow("O final, progress 12") << 2 << 0 << 12 << 0 << 2 << true << "0 6"
                                              << "V3.5 grupa finałowa";
        QTest::newRow("V final, no starters") << 1 << 0 << 4 << 0 << 2 << false << "10 6"
                                              << "V3.5 grupa finałowa";
        QTest::newRow("H final, single group") << 3 << 0 << 8 << 0 << 1 << true << "0 10 6"
                                               << "V3.5 grupa finałowa";
        QTest::newRow("H final, two groups") << 3 << 0 << 16 << 0 << 2 << true << "0 1 2 5"
                                             << "V3.5 grupa finałowa";
        QTest::newRow("H final, progress 3") << 3 << 0 << 3 << 0 << 1 << true << "0 5"
                                             << "V3.5 grupa finałowa";
        QTest::newRow("group, 4") << 1 << 2 << 0 << 4 << 2 << true << "0 1 5"
                                  << "V3.5   grupa 2";
        QTest::newRow("group, 19") << 2 << 2 << 0 << 19 << 2 << true << "0 1 2 5"
                                   << "V3.5   grupa 2";
        QTest::newRow("group, 20") << 2 << 2 << 0 << 20 << 2 << true << "0 1 2 3 5"
                                   << "V3.5   grupa 2";
        QTest::newRow("group, 35") << 2 << 2 << 0 << 35 << 2 << true << "0 1 2 3 4 5"
                                   << "V3.5   grupa 2";
        QTest::newRow("group, 36") << 2 << 2 << 0 << 36 << 2 << true << "0 5"
                                   << "V3.5   grupa 2";
        QTest::newRow("group, 3") << 1 << 2 << 0 << 3 << 2 << true << "0 5"
                                  << "V3.5   grupa 2";
        QTest::newRow("group without starters") << 1 << 4 << 0 << 12 << 2 << false << "1 2 5"
                                                << "V3.5   grupa 4";
    }
    void offeredReports() {
        QFETCH(int, mode);
        QFETCH(int, group);
        QFETCH(int, finalProgress);
        QFETCH(int, groupProgress);
        QFETCH(int, qualifyingGroups);
        QFETCH(bool, starters);
        QFETCH(QString, buttons);
        QFETCH(QString, caption);
        workMode = mode;
        for (int g = 1; g <= qualifyingGroups; ++g)
            if (g != group)
                entrant(groups, g, 1, "Inny");
        if (starters)
            entrant(groups, group, 3, "Nowak");
        groups[0][0].heatProgress = finalProgress;
        groups[group][0].heatProgress = group == 0 ? finalProgress : groupProgress;
        w->CoWyswietlacDruk(group);
        QVERIFY(w->isVisible());
        QCOMPARE(shownButtons().join(' '), buttons);
        QCOMPARE(w->Panel1->caption(), QString::fromUtf8(caption.toUtf8()));
        QCOMPARE(w->pos(), QPoint(450, 150));
    }

    void commentKeys() {
        w->CoWyswietlacDruk(1);
        QApplication::setActiveWindow(w.get());
        QTRY_VERIFY(w->edits[0]->hasFocus());
        QTest::keyClick(w->edits[0], Qt::Key_Up);
        QVERIFY(w->edits[0]->hasFocus());
        QTest::keyClicks(w->edits[0], "Sedzia");
        QTest::keyClick(w->edits[0], Qt::Key_Return);
        QVERIFY(w->edits[1]->hasFocus());
        QTest::keyClick(w->edits[1], Qt::Key_Down);
        QVERIFY(w->edits[2]->hasFocus());
        QTest::keyClick(w->edits[2], Qt::Key_Up);
        QVERIFY(w->edits[1]->hasFocus());
        w->edits[4]->setFocus();
        QTest::keyClick(w->edits[4], Qt::Key_Return);
        QVERIFY(w->edits[4]->hasFocus());
        QCOMPARE(w->edits[4]->text(), QString()); // swallowed, nothing typed
        QCOMPARE(w->settings().comments[0], QString("Sedzia"));
        w->edits[3]->setText(QString(100, 'x'));
        QCOMPARE(w->edits[3]->text().size(), 80);
        w->Button4->click();
        QCOMPARE(w->settings().comments[0], QString());
        QTRY_VERIFY(w->edits[0]->hasFocus());
    }

    void printSizeSwitch() {
        w->CoWyswietlacDruk(1);
        w->edits[1]->setText("zostaje");
        w->RadioButton2->click();
        QCOMPARE(w->printSize(), PrintSize::Small);
        QCOMPARE(configRecords[50].value, 0);
        QVERIFY(!w->edits[1]->isVisible() && !w->Button4->isEnabled() &&
                !w->GroupBox1->isEnabled());
        QCOMPARE(w->RadioButton2->palette().color(QPalette::Window), QColor(255, 104, 32));
        QCOMPARE(w->RadioButton1->palette().color(QPalette::Window), QColor(255, 202, 176));
        w->RadioButton1->click();
        QCOMPARE(w->printSize(), PrintSize::Normal);
        QCOMPARE(configRecords[50].value, 255);
        QVERIFY(w->edits[1]->isVisible() && w->Button4->isEnabled());
        QCOMPARE(w->edits[1]->text(), QString("zostaje"));
        // The configuration applies its size through the same handlers.
        w->selectSmallPrintSize(nullptr);
        QVERIFY(w->RadioButton2->isChecked());
        w->selectNormalPrintSize(nullptr);
        QVERIFY(w->RadioButton1->isChecked());
    }

    void printsToTheChosenPdf() {
        entrant(groups, 2, 1, "Nowak");
        entrant(groups, 2, 4, "Kowalski");
        printers.setupPdf = dir.filePath("start.pdf");
        w->CoWyswietlacDruk(2);
        w->Button1->click();
        QCOMPARE(printers.setups, 1);
        QSignalSpy closed(w.get(), &Tdruk::closed);
        currentGroup = 2;
        w->SpeedButton0->click();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w->isVisible());
        QVERIFY(dialogs.messages.isEmpty());
        const QString text = pdfText(printers.setupPdf);
        QVERIFY2(text.contains("lista startowa") && text.contains("Kowalski"), qPrintable(text));
    }

    void summariesPrintFromTheRanking() {
        entrant(groups, 1, 1, "Nowak");
        entrant(groups, 1, 2, "Kowalski");
        entrant(groups, 2, 1, "Wiśniewski");
        groups[1][1].status[0] = 12;
        groups[1][1].laps[0] = 12;
        groups[1][2].status[0] = 10;
        groups[1][2].laps[0] = 10;
        groups[1][0].heatProgress = 8;
        currentGroup = 1;
        printers.setupPdf = dir.filePath("summary.pdf");
        w->Button1->click();
        w->CoWyswietlacDruk(1);
        QVERIFY(w->SpeedButton5->isVisible() && w->SpeedButton5->isEnabled());
        w->SpeedButton5->click();
        QVERIFY(!w->isVisible());
        QVERIFY(rankCount == 2 && rankBuffer[1].surname.text() == "Nowak"); // ranked group 1 first
        QString text = pdfText(printers.setupPdf);
        QVERIFY2(text.contains("Nowak") && text.contains("wyniki"), qPrintable(text));

        currentGroup = 0;
        printers.setupPdf = dir.filePath("before-final.pdf");
        w->Button1->click();
        w->CoWyswietlacDruk(0);
        QVERIFY(w->SpeedButton6->isVisible());
        w->SpeedButton6->click();
        QCOMPARE(rankCount, 3); // all qualifying groups
        text = pdfText(printers.setupPdf);
        QVERIFY2(text.contains(QString::fromUtf8("lista przed finałem")), qPrintable(text));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void lapSheetOnTheChosenPrinter() {
        entrant(groups, 3, 2, "Nowak");
        groups[3][2].laps[0] = 2;
        groups[3][2].lapTime[1] = 30.0 / 86400;
        groups[3][2].lapTime[2] = 61.0 / 86400;
        printers.setupPdf = dir.filePath("laps.pdf");
        w->Button1->click();
        w->printLapSheet(3, 2, 1);
        QVERIFY(pdfText(printers.setupPdf).contains(QString::fromUtf8("czasy okrążeń")));
        QFile::remove(printers.setupPdf);
        w->printLapSheet(3, 2, 0); // no heat button down: nothing printed
        QVERIFY(!QFile::exists(printers.setupPdf));
    }

    void noPrinterOffersPdf() {
        entrant(groups, 1, 1, "Nowak");
        groups[1][0].heatProgress = 8;
        QPrinter &p = w->printer();
        p.setOutputFileName(QString()); // back to the system printer
        printers.installed = false;
        printers.pdfChoice = dir.filePath("heat.pdf");
        currentGroup = 1;
        w->CoWyswietlacDruk(1);
        QSignalSpy closed(w.get(), &Tdruk::closed);
        w->heatButtons[0]->click();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, noPrinterText());
        QCOMPARE(dialogs.messages[0].buttons, DialogButtons::YesNo);
        QVERIFY(QFile::exists(printers.pdfChoice));
        QCOMPARE(closed.count(), 1);

        // No: nothing printed, the window still gives the main window back.
        p.setOutputFileName(QString()); // back to the system printer
        dialogs.answers = {DialogAnswer::No};
        printers.pdfChoice = dir.filePath("never.pdf");
        w->CoWyswietlacDruk(1);
        w->heatButtons[0]->click();
        QVERIFY(!QFile::exists(printers.pdfChoice));
        QCOMPARE(closed.count(), 2);
        QVERIFY(!w->isVisible());
    }

    void failedJobIsReported() {
        entrant(groups, 1, 1, "Nowak");
        QPrinter &p = w->printer();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName("/nonexistent-folder/x.pdf");
        const QPageLayout::Orientation before = p.pageLayout().orientation();
        currentGroup = 1;
        w->CoWyswietlacDruk(1);
        QSignalSpy closed(w.get(), &Tdruk::closed);
        w->SpeedButton0->click();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, DialogKind::Error);
        QVERIFY(dialogs.messages[0].text.contains(QString::fromUtf8("Błąd drukowania")));
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w->isVisible());
        QCOMPARE(p.pageLayout().orientation(), before);
    }
};

QBX_TEST_CLASS(TestPrintWindow)
#include "test_printwindow.moc"
