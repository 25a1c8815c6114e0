/*
 * Drives the print window Tdruk through its buttons and public calls, and checks which reports it
 * offers, what it prints and how it behaves when printing is refused, cancelled or fails. Two
 * fakes stand in for the message boxes and printer dialogs: a case scripts their answers, clicks a
 * button, then reads what they recorded. Output goes to PDF files in temporary folders and is read
 * back as text. Window, session, fakes and class data are set up afresh before each case, whereas
 * the fixture's temporary folder is shared by the whole run. The window needs its class data and,
 * for printing, the session's current group set before a report button is clicked.
 */
#include "config.h"
#include "drukowanie.h"
#include "fixtures.h"
#include "folderanswers.h"
#include "jezPol.h"
#include "pdftext.h"
#include "record.h"
#include "reportnames.h"
#include "scaledgeometry.h"
#include "scaler.h"
#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <deque>
#include <functional>
#include <memory>

#include <sys/resource.h>

using namespace qbx;
using qbxtest::entrant;
using qbxtest::pdfText;

// Qt Test stores table values in QVariant, so a type used with addColumn and QFETCH has to be a
// declared metatype. The macro must stand at global scope, hence its place before the anonymous
// namespace.
Q_DECLARE_METATYPE(qbx::PreviewChoice)
using NameOf = std::function<QString(const qbx::ClassData &)>;
// Lets a row of suggestedNames carry the function that builds the name, not just plain data.
Q_DECLARE_METATYPE(NameOf)

namespace {

// Records each message before answering it, so a case can check the text, kind and owner
// afterwards. Scripted answers are used up in order.
struct FakeDialogs : MessageDialogs {
    QList<MessageRequest> messages;
    // Once this queue is empty the answer is Yes, so a case has to script an answer only where it
    // needs a No or where the order of questions matters.
    std::deque<DialogAnswer> answers;
    // Handles folder requests separately, so they do not appear in messages.
    qbxtest::FolderAnswers folders;
    std::optional<QString> chooseFolder(const FolderRequest &request) override {
        return folders.answer(request);
    }
    DialogAnswer show(const MessageRequest &r) override {
        messages << r;
        if (answers.empty())
            return DialogAnswer::Yes;
        // Taken from the front: with {Yes, No} the first question gets Yes, the second No, and a
        // third falls back to Yes.
        const DialogAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The printer dialog answered the way a user would choose "print to file"; the save dialog
// and the preview as a test scripts them.
struct FakePrinters : PrinterPlatform {
    // Cases that set this to false first get the question whether to save as PDF, which the
    // dialogs fake answers with Yes unless told otherwise.
    bool installed = true;
    QString setupPdf;               // what the printer dialog chooses
    std::deque<QString> pdfChoices; // the save dialog's answers; none left cancels
    QStringList suggested;          // what the save dialog was opened on
    // Shared by the setup, save and preview dialogs in the order they open, so an index into it
    // counts dialogs of all three kinds.
    QList<QWidget *> parents;       // the windows the dialogs were asked for
    QStringList notices;
    PreviewChoice previewChoice = PreviewChoice::Close;
    QString previewPdf; // where the preview's page is drawn, to read it back
    // Read from the printer after the page is painted; it tells a landscape summary from a
    // portrait list.
    QPageLayout::Orientation previewOrientation = QPageLayout::Portrait;
    int setups = 0;
    int previews = 0;
    bool printerInstalled() override { return installed; }
    // Turns the given printer into a PDF printer writing to setupPdf and reports the dialog as
    // accepted; there is no way to script a cancelled setup.
    bool runPrinterSetup(QPrinter &printer, QWidget *parent) override {
        ++setups;
        parents << parent;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(setupPdf);
        return true;
    }
    // Parent and suggested path are noted before the queue is looked at, so a dialog that ends up
    // cancelled still counts in suggested. Cases use that to prove that the window asked a second
    // time.
    std::optional<QString> choosePdfFile(QWidget *parent, const QString &start) override {
        parents << parent;
        suggested << start;
        if (pdfChoices.empty())
            return std::nullopt;
        const QString f = pdfChoices.front();
        pdfChoices.pop_front();
        return f;
    }
    // Paints the page into previewPdf by swapping the printer's output file for the length of the
    // paint call. The old name is put back before returning, because the same printer may go on to
    // print or save for real.
    PreviewChoice runPreview(QPrinter &printer, QWidget *parent,
                             const std::function<void(QPrinter &)> &paint) override {
        ++previews;
        parents << parent;
        const QString before = printer.outputFileName();
        printer.setOutputFileName(previewPdf);
        paint(printer);
        // Must be read after paint, since painting is what may turn the page to landscape, and
        // before the caller gets the printer back and can restore the orientation.
        previewOrientation = printer.pageLayout().orientation();
        printer.setOutputFileName(before);
        return previewChoice;
    }
    void notifySaved(QWidget *, const QString &path) override { notices << path; }
};

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look
// alike. The callers compare with bytes that are not empty, so either would fail their check.
QByteArray contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Fixture holding what the window is built from. The session and both fakes are declared before
// the window, so they outlive it on destruction. Cases change them after the window is built and
// expect it to notice, so they must stay the same objects while it lives.
class TestPrintWindow : public QObject {
    Q_OBJECT

    Session session;
    // The class the window shows; each case fills it before the window reads it.
    std::shared_ptr<ClassData> c;
    FakeDialogs dialogs;
    FakePrinters printers;
    std::unique_ptr<Tdruk> w;
    // Not emptied between cases or rows: a file left by one is still there for the next, so a
    // check that a file does not exist needs an unused name or a removal first.
    QTemporaryDir dir;

    // Lists the visible report buttons in a fixed order: start list, heats 1 to 4, 10, 5, 6. The
    // tables' expected strings must use this order. Visibility of a child also needs its window
    // shown, so call it after CoWyswietlacDruk.
    QStringList shownButtons() const {
        QStringList names;
        if (w->SpeedButton0->isVisible())
            names << "0";
        // Heat buttons count from 0 but are named from 1: heatButtons[0] appears as "1".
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
    // Qt Test runs this before each case and each data row, so nothing scripted or recorded
    // earlier can leak into the next.
    void init() {
        dialogs.messages.clear();
        dialogs.answers.clear();
        dialogs.folders = {};
        printers = FakePrinters{};
        // A fresh window: no printer chosen, no folder saved in yet.
        session = Session{};
        // The captions, report titles and suggested file names compared below are the Polish ones.
        session.language = Language::Polish;
        w = std::make_unique<Tdruk>(session, dialogs, printers);
        for (const CaptionEntry &e : polishCaptionSet())
            w->applyCaption(e);
        // Group 0 is the final and groups 1 to 6 are the qualifying groups. Place 0 of a group is
        // a header holding the class name and the heat progress; competitors start at place 1.
        c = std::make_shared<ClassData>();
        resetGroups(c->groups);
        c->workMode = ModeV;
        // The suggested file names start with this text, which is why the cases expect names such
        // as V3.5_final.pdf.
        c->groups[0][0].firstName.assign("V3.5");
        for (int g = 1; g <= 6; ++g)
            c->groups[g][0].firstName.assign("V3.5");
        session.loadedClass = c;
    }
    // Runs after a failed case too, so a window left open by an early return does not stay on
    // screen. Several cases end with it still shown.
    void cleanup() { w->hide(); }
    // Widgets must be destroyed while the QApplication exists. Doing it here makes that
    // independent of when the fixture object itself goes.
    void cleanupTestCase() { w.reset(); }

    // Resized, the window shows its layout times the scale.
    void scaledLayout_data() { qbxtest::addScaleRows(); }
    void scaledLayout() {
        QFETCH(double, scale);
        using qbxtest::rectIn;
        using qbxtest::rectMismatch;
        using qbxtest::timesScale;
        // 16 lies between 12 and 19, for which the offeredReports table lists heats 1 and 2; the
        // button of heat 2 is among the parts measured below.
        c->groups[1][0].heatProgress = 16;
        w->CoWyswietlacDruk(1);
        w->scaler()->setScale(scale);
        // The unscaled window is 670 by 535; at a scale of 1.5 this expects 1005 by 803, as qRound
        // takes 802.5 up. The check is retried because a resize may need the event loop to run.
        QTRY_COMPARE(w->size(), QSize(qRound(670 * scale), qRound(535 * scale)));
        // Places at scale 1, measured from the reference widget. The comment line and the radio
        // button are given relative to their group boxes, so moving a box does not upset their
        // rows.
        const struct {
            const char *name;
            QWidget *widget;
            QWidget *reference;
            QRect described;
        } parts[] = {
            {"caption", w->Panel1, w.get(), {10, 8, 650, 38}},
            {"summary", w->SpeedButton5, w.get(), {340, 54, 320, 34}},
            {"heat 2", w->heatButtons[1], w.get(), {10, 130, 320, 34}},
            {"comment 5", w->edits[4], w->GroupBox1, {10, 158, 630, 28}},
            {"small", w->RadioButton2, w->GroupBox2, {166, 28, 140, 30}},
            {"clear", w->Button4, w.get(), {500, 494, 160, 32}},
        };
        for (const auto &p : parts) {
            // An empty text means the rectangles agree; otherwise it goes into the failure message
            // behind the part's name, because a loop over parts gives no other hint which one
            // failed.
            const QString m =
                rectMismatch(rectIn(p.widget, p.reference), timesScale(p.described, scale));
            QVERIFY2(m.isEmpty(), qPrintable(QString(p.name) + ": " + m));
        }
        // This font is sized in whole pixels and therefore rounded, while the comment lines
        // further down are sized in points and scale without rounding.
        QCOMPARE(w->SpeedButton5->font().pixelSize(), qRound(15 * scale));
        // The radio buttons' boxes grow with their texts.
        const int box = QApplication::style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth);
        // The widget's own style is asked, with the widget passed along, so a style set on the
        // button alone is taken into account. The application style above supplies the unscaled
        // size.
        QCOMPARE(w->RadioButton2->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr,
                                                       w->RadioButton2),
                 qRound(box * scale));
        QCOMPARE(w->edits[0]->font().pointSizeF(), 10 * scale);
    }

    // The blanks around some of these texts are part of the caption and are compared too.
    void captions() {
        QCOMPARE(w->windowTitle(), QString("Drukowanie"));
        QCOMPARE(w->heatButtons[0]->text(), QString("Drukuj wyniki biegu 1"));
        QCOMPARE(w->SpeedButton10->text(), QString::fromUtf8("Drukuj wyniki FINAŁU"));
        QCOMPARE(w->RadioButton2->text(), QString::fromUtf8("  Mały     "));
        QCOMPARE(w->GroupBox1->title(), QString(" Komentarz do wydruku "));
    }

    // Rows sit on both sides of the limits. For a group, progress 3 offers no heat and 4 offers
    // heat 1; 19 stops at heat 2 and 20 adds heat 3; 35 offers all four and 36 none again. The
    // starters column decides whether button 0 is expected.
    void offeredReports_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("finalProgress");
        QTest::addColumn<int>("groupProgress");
        QTest::addColumn<int>("qualifyingGroups");
        QTest::addColumn<bool>("starters");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QString>("caption");
        // The mode numbers match the row names: 1 is V, 2 is O, 3 is H.
        QTest::newRow("V final, heat to print") << 1 << 0 << 8 << 0 << 2 << true << "0 10 6"
                                                << "V3.5 grupa finałowa";
        QTest::newRow("O final, progress 12") << 2 << 0 << 12 << 0 << 2 << true << "0 6"
                                              << "V3.5 grupa finałowa";
        QTest::newRow("V final, no starters") << 1 << 0 << 4 << 0 << 2 << false << "10 6"
                                              << "V3.5 grupa finałowa";
        // The H rows show that its final can be offered in either form: here with the single
        // button 10 and the list before the final, in the next row with separate heat buttons and
        // the summary, as for a qualifying group.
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
        // Group 4 lies outside the two groups filled with entrants, so it stays empty: no start
        // list is offered, yet the heats its progress of 12 allows still are.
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
        GroupTable &groups = c->groups;
        c->workMode = mode;
        // Puts one competitor into each of the first qualifyingGroups groups but skips the group
        // under test, so that the starters flag alone decides whether that one is empty.
        for (int g = 1; g <= qualifyingGroups; ++g)
            if (g != group)
                entrant(groups, g, 1, "Inny");
        // Place 3 with places 1 and 2 left alone: a starter must be found wherever it stands in
        // the group.
        if (starters)
            entrant(groups, group, 3, "Nowak");
        groups[0][0].heatProgress = finalProgress;
        // For the final this writes the same value as the line above; for a qualifying group the
        // final keeps its own progress.
        groups[group][0].heatProgress = group == 0 ? finalProgress : groupProgress;
        w->CoWyswietlacDruk(group);
        QVERIFY(w->isVisible());
        QCOMPARE(shownButtons().join(' '), buttons);
        QCOMPARE(w->Panel1->caption(), QString::fromUtf8(caption.toUtf8()));
        // The window opens at a fixed place on the screen, whichever group it is opened for.
        QCOMPARE(w->pos(), QPoint(450, 150));
        // The analysis goes with the heat results, wherever they are offered.
        const QStringList shown = buttons.split(u' ');
        // Looking for whole entries of the split list keeps "1" from matching inside "10". Button
        // 1 is enough for the heats, because no row offers a later heat without it.
        const bool heatResults = shown.contains("1") || shown.contains("10");
        QCOMPARE(w->analysisButton->isVisible(), heatResults);
    }

    // With the analysis button down, a heat button prints that heat's analysis, under its own
    // name; the next opening prints the results again.
    void analysisInsteadOfResults_data() {
        // The analysis of the final names its heat, while the final's results file does not, so
        // the two rows check differently built names.
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("analysisName");
        QTest::addColumn<QString>("resultsName");
        QTest::newRow("group 2, heat 1") << 2 << "V3.5_analiza_grupa2_bieg1.pdf"
                                         << "V3.5_grupa2_bieg1.pdf";
        QTest::newRow("the final") << 0 << "V3.5_analiza_final_bieg1.pdf"
                                   << "V3.5_final.pdf";
    }
    void analysisInsteadOfResults() {
        QFETCH(int, group);
        QFETCH(QString, analysisName);
        QFETCH(QString, resultsName);
        GroupTable &groups = c->groups;
        // Starter 1 gets 31 and 62 seconds, starter 2 gets 32 and 63, so the analysis has two laps
        // and two competitors to compare.
        for (int s = 1; s <= 2; ++s) {
            CompetitorRecord &r = entrant(groups, group, s, s == 1 ? "Nowak" : "Kowalski");
            r.laps[0] = 2;
            r.lapTime[1] = qbxtest::seconds(30 + s);
            r.lapTime[2] = qbxtest::seconds(61 + s);
        }
        // Progress 8 brings up the button of heat 1 in a group and button 10 in the final, the two
        // this case clicks.
        groups[group][0].heatProgress = 8;
        session.currentGroup = group;
        QPushButton *heat = group == 0 ? w->SpeedButton10 : w->heatButtons[0];
        w->CoWyswietlacDruk(group);
        QVERIFY(!w->analysisButton->isChecked());
        w->analysisButton->click();
        const QString analysis = dir.filePath("analysis.pdf");
        printers.pdfChoices = {analysis};
        // Without a printer the window first asks whether to save as PDF. No answer is scripted,
        // so the fake says Yes and the save dialog gets the path queued above.
        printers.installed = false;
        heat->click();
        // value() gives an empty string when no dialog opened, so the comparison fails cleanly
        // where an index out of range would abort the run.
        QCOMPARE(QFileInfo(printers.suggested.value(0)).fileName(), analysisName);
        // Text taken from a PDF may be split by line breaks and extra blanks; simplified() reduces
        // these to single blanks before the search.
        const QString text = pdfText(analysis).simplified();
        QVERIFY2(text.contains("analiza biegu") && text.contains("Kowalski") &&
                     text.contains("Pozycje po okrążeniach"),
                 qPrintable(text));

        // Opening the window again must release the analysis button, otherwise the next user would
        // get an analysis where results were wanted.
        w->CoWyswietlacDruk(group);
        QVERIFY(!w->analysisButton->isChecked());
        printers.pdfChoices = {dir.filePath("results.pdf")};
        heat->click();
        // Index 1, because the list goes on growing across both prints of the case.
        QCOMPARE(QFileInfo(printers.suggested.value(1)).fileName(), resultsName);
        QVERIFY(!pdfText(dir.filePath("results.pdf")).contains("analiza"));
    }

    void commentKeys() {
        w->CoWyswietlacDruk(1);
        // Focus needs an active window, and activation may arrive late, hence the retried check
        // that follows.
        QApplication::setActiveWindow(w.get());
        QTRY_VERIFY(w->edits[0]->hasFocus());
        // There is no line above the first, so Up leaves the focus where it is; the last line
        // treats Return the same way further down.
        QTest::keyClick(w->edits[0], Qt::Key_Up);
        QVERIFY(w->edits[0]->hasFocus());
        QTest::keyClicks(w->edits[0], "Sedzia");
        // Return and Down both go one line on, Up goes one back.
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
        // Text typed into a line reaches the settings without a button being pressed.
        QCOMPARE(w->settings().comments[0], QString("Sedzia"));
        // A comment line holds at most 80 characters: of the 100 set here the last 20 are cut off.
        w->edits[3]->setText(QString(100, 'x'));
        QCOMPARE(w->edits[3]->text().size(), 80);
        // Clearing empties the stored settings as well as the fields, and puts the focus back on
        // the first line.
        w->Button4->click();
        QCOMPARE(w->settings().comments[0], QString());
        QTRY_VERIFY(w->edits[0]->hasFocus());
    }

    void printSizeSwitch() {
        w->CoWyswietlacDruk(1);
        // Typed before the switch to small print, so that the end of the round trip can show that
        // hiding the lines does not lose their text.
        w->edits[1]->setText("zostaje");
        w->RadioButton2->click();
        QCOMPARE(w->printSize(), PrintSize::Small);
        // The chosen size is kept in configuration record 50: 0 for small, 255 for normal.
        QCOMPARE(session.configuration.records[50].value, 0);
        // Small print has no room for comments, so the lines disappear and both the box and the
        // clear button are disabled.
        QVERIFY(!w->edits[1]->isVisible() && !w->Button4->isEnabled() &&
                !w->GroupBox1->isEnabled());
        // The chosen size has the stronger background colour and the other one the pale colour.
        QCOMPARE(w->RadioButton2->palette().color(QPalette::Window), QColor(255, 104, 32));
        QCOMPARE(w->RadioButton1->palette().color(QPalette::Window), QColor(255, 202, 176));
        w->RadioButton1->click();
        QCOMPARE(w->printSize(), PrintSize::Normal);
        QCOMPARE(session.configuration.records[50].value, 255);
        QVERIFY(w->edits[1]->isVisible() && w->Button4->isEnabled());
        QCOMPARE(w->edits[1]->text(), QString("zostaje"));
        // The configuration applies its size through the same handlers.
        w->applyConfiguredPrintSize(ConfiguredPrintSize::Small);
        QVERIFY(w->RadioButton2->isChecked());
        w->applyConfiguredPrintSize(ConfiguredPrintSize::Normal);
        QVERIFY(w->RadioButton1->isChecked());
    }

    // A PDF chosen as the printer stays the printer, but every report asks for its own file,
    // named after the report, in the folder of the last one saved.
    void everyReportGetsItsOwnFile() {
        GroupTable &groups = c->groups;
        entrant(groups, 2, 1, "Nowak");
        entrant(groups, 2, 4, "Kowalski");
        groups[2][0].heatProgress = 8;
        // The results file lies in the fixture's folder, and its folder is the first place
        // suggested for saving, as nothing has been saved yet.
        const QString results = dir.filePath("V3.5-2026.daV");
        QVERIFY(QFile(results).open(QIODevice::WriteOnly));
        w->setResultsFile(results);
        printers.setupPdf = dir.filePath("printer.pdf");
        w->CoWyswietlacDruk(2);
        // Opens the printer dialog, whose fake answer makes printer.pdf the chosen printer.
        w->Button1->click();
        QCOMPARE(printers.setups, 1);
        QCOMPARE(printers.parents.value(0), w.get());
        QSignalSpy closed(w.get(), &Tdruk::closed);
        session.currentGroup = 2;
        // A second folder, needed to tell "beside the last saved report" from "beside the results
        // file": the first suggestion must point to dir, the second to this one.
        QTemporaryDir elsewhere;
        const QString start = elsewhere.filePath("start.pdf");
        printers.pdfChoices = {start};
        w->SpeedButton0->click();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w->isVisible());
        QCOMPARE(printers.suggested.value(0), dir.filePath("V3.5_lista_startowa_grupa2.pdf"));
        // Index 1, since index 0 is the printer dialog opened by Button1.
        QCOMPARE(printers.parents.value(1), w.get()); // the save dialog in front of this window
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(printers.notices, QStringList{start});
        // The file chosen as the printer must not be written: the report went to the path from the
        // save dialog alone.
        QVERIFY(!QFile::exists(printers.setupPdf));
        const QString text = pdfText(start);
        QVERIFY2(text.contains("lista startowa") && text.contains("Kowalski"), qPrintable(text));

        // The next report is saved beside the last one, under its own name.
        w->CoWyswietlacDruk(2);
        printers.pdfChoices = {elsewhere.filePath("bieg.pdf")};
        w->heatButtons[0]->click();
        QCOMPARE(printers.suggested.value(1), elsewhere.filePath("V3.5_grupa2_bieg1.pdf"));
        const QString heat = pdfText(elsewhere.filePath("bieg.pdf"));
        QVERIFY2(heat.contains("bieg 1"), qPrintable(heat));
        QVERIFY(pdfText(start).contains("lista startowa")); // the first one is still there
        // Printing swaps the output file for the length of a job; afterwards the printer must be
        // back on the file chosen in its setup.
        QCOMPARE(w->printer().outputFileName(), printers.setupPdf);
    }

    // "Strona WWW" writes the site into the folder chosen once; the window stays open.
    void siteButton() {
        entrant(c->groups, 2, 1, "Nowak");
        c->groups[2][0].heatProgress = 8;
        c->className = "V3.5";
        w->CoWyswietlacDruk(2);
        QVERIFY(w->siteButton->isVisible());
        // No folder is scripted yet, so the request is recorded and gets no folder. That must end
        // quietly, without a message.
        w->siteButton->click(); // cancelled
        QCOMPARE(dialogs.folders.requests.size(), 1);
        QCOMPARE(dialogs.folders.requests[0].owner, w.get());
        QVERIFY(dialogs.messages.isEmpty());
        // This folder does not exist yet; the files found in it below show that the button creates
        // it.
        const QString site = dir.filePath("site");
        dialogs.folders.folders = {site};
        w->siteButton->click();
        QVERIFY(w->isVisible());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, DialogKind::Information);
        QVERIFY(dialogs.messages[0].text.contains(site));
        QFile group(QDir(site).filePath("group-2.html"));
        QVERIFY(group.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(group.readAll()).contains("Nowak"));
        QVERIFY(QFile::exists(QDir(site).filePath("index.html")));
        // Two requests in total, the cancelled one and the answered one. This third click adds a
        // message but no request, because the session remembers the folder.
        w->siteButton->click(); // the same folder, not asked again
        QCOMPARE(dialogs.folders.requests.size(), 2);
        QCOMPARE(dialogs.messages.size(), 2);
        // A folder that cannot take the site is an error, and nothing is written.
        session.siteFolder = dir.filePath("afile");
        // Makes an ordinary empty file where a folder is expected, so writing the site must fail.
        // Its size of 0, checked at the end, shows that it was left alone.
        QVERIFY(QFile(session.siteFolder).open(QIODevice::WriteOnly));
        w->siteButton->click();
        QCOMPARE(dialogs.messages.size(), 3);
        QCOMPARE(dialogs.messages[2].kind, DialogKind::Error);
        QVERIFY2(dialogs.messages[2].text.startsWith(QString::fromUtf8("Strona WWW nie została")),
                 qPrintable(dialogs.messages[2].text));
        QCOMPARE(QFileInfo(session.siteFolder).size(), 0);
    }

    // Replacing a file needs a yes; an input of the program is never replaced.
    void nothingIsOverwrittenWithoutAYes_data() {
        QTest::addColumn<QString>("target");
        // Answers to the questions that come after "save as PDF"; the case itself puts the Yes for
        // that one in front.
        QTest::addColumn<QList<DialogAnswer>>("answers");
        QTest::addColumn<QStringList>("questions"); // C(onfirm) or E(rror) per message
        QTest::addColumn<bool>("replaced");
        QTest::newRow("yes") << "old.pdf" << QList<DialogAnswer>{DialogAnswer::Yes}
                             << QStringList{"C"} << true;
        // After the No the window asks for a file again. The single path is used up by then, so
        // the second save dialog is cancelled.
        QTest::newRow("no, then cancel")
            << "old.pdf" << QList<DialogAnswer>{DialogAnswer::No} << QStringList{"C"} << false;
        // A protected file is refused with an error at once, without offering to replace it.
        QTest::newRow("results file")
            << "V3.5.daV" << QList<DialogAnswer>{} << QStringList{"E"} << false;
        // The name differs from the results file but leads to it, so comparing paths as text would
        // not be enough to protect it.
        QTest::newRow("link to the results file")
            << "link.pdf" << QList<DialogAnswer>{} << QStringList{"E"} << false;
        QTest::newRow("configuration")
            << "konfig.da0" << QList<DialogAnswer>{} << QStringList{"E"} << false;
    }
    void nothingIsOverwrittenWithoutAYes() {
        QFETCH(QString, target);
        QFETCH(QList<DialogAnswer>, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, replaced);
        GroupTable &groups = c->groups;
        QTemporaryDir folder;
        const QString results = folder.filePath("V3.5.daV");
        const QByteArray old("old bytes");
        // All three files start with the same bytes, so one comparison tells whether a target was
        // touched, the link included, because reading it reads the results file.
        for (const char *name : {"V3.5.daV", "old.pdf", "konfig.da0"}) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        }
        QVERIFY(QFile::link(results, folder.filePath("link.pdf")));
        // The configuration file is recognised by its place in the program's folder, so that
        // folder has to be the one holding the test's konfig.da0.
        session.programDir = folder.path(); // the configuration beside the program
        w->setResultsFile(results);
        entrant(groups, 1, 1, "Nowak");
        printers.installed = false;
        session.currentGroup = 1;
        for (DialogAnswer a : answers)
            dialogs.answers.push_back(a);
        printers.pdfChoices = {folder.filePath(target)}; // a second dialog is cancelled
        w->CoWyswietlacDruk(1);
        // Goes in front of the row's answers because this question comes first: the queue for "no,
        // then cancel" becomes Yes, No.
        dialogs.answers.push_front(DialogAnswer::Yes); // save as PDF without a printer
        w->SpeedButton0->click();

        QStringList kinds;
        // Skips the first message, the question about saving as PDF, which the questions column
        // leaves out.
        for (const MessageRequest &m : dialogs.messages.mid(1)) {
            kinds << (m.kind == DialogKind::Confirmation ? "C" : "E");
            QCOMPARE(m.owner, w.get());
        }
        QCOMPARE(kinds, questions);
        QCOMPARE(printers.suggested.size(), replaced ? 1 : 2); // refused or No: asked again
        const QByteArray now = contents(folder.filePath(target));
        // A PDF starts with %PDF-, so this tells a new report from the old bytes.
        QCOMPARE(now.startsWith("%PDF-"), replaced);
        if (!replaced)
            QCOMPARE(now, old);
        // Holds in all rows, the one that replaces old.pdf included: the results file must survive
        // whatever is chosen.
        QCOMPARE(contents(results), old);
        QVERIFY(!w->isVisible());
    }

    void summariesPrintFromTheRanking() {
        GroupTable &groups = c->groups;
        entrant(groups, 1, 1, "Nowak");
        entrant(groups, 1, 2, "Kowalski");
        entrant(groups, 2, 1, "Wiśniewski");
        // Nowak gets 12 laps and Kowalski 10, which fixes the expected order in the summary.
        groups[1][1].status[0] = 12;
        groups[1][1].laps[0] = 12;
        groups[1][2].status[0] = 10;
        groups[1][2].laps[0] = 10;
        groups[1][0].heatProgress = 8;
        session.currentGroup = 1;
        printers.setupPdf = dir.filePath("summary.pdf");
        // Taken in order: the first path for the group's summary, the second for the list before
        // the final.
        printers.pdfChoices = {dir.filePath("summary.pdf"), dir.filePath("before-final.pdf")};
        w->Button1->click();
        w->CoWyswietlacDruk(1);
        QVERIFY(w->SpeedButton5->isVisible() && w->SpeedButton5->isEnabled());
        w->SpeedButton5->click();
        QVERIFY(!w->isVisible());
        QString text = pdfText(dir.filePath("summary.pdf"));
        QVERIFY2(text.contains("wyniki"), qPrintable(text));
        // Group 1 ranked alone, best first.
        QVERIFY2(text.indexOf("Nowak") >= 0 && text.indexOf("Nowak") < text.indexOf("Kowalski") &&
                     !text.contains(QString::fromUtf8("Wiśniewski")),
                 qPrintable(text));

        // The list before the final belongs to the final, group 0, although its names come from
        // the qualifying groups.
        session.currentGroup = 0;
        w->CoWyswietlacDruk(0);
        QVERIFY(w->SpeedButton6->isVisible());
        w->SpeedButton6->click();
        text = pdfText(dir.filePath("before-final.pdf"));
        QVERIFY2(text.contains(QString::fromUtf8("lista przed finałem")), qPrintable(text));
        // All qualifying groups.
        for (const char *name : {"Nowak", "Kowalski", "Wiśniewski"})
            QVERIFY2(text.contains(QString::fromUtf8(name)), qPrintable(text));
        // Only the part after the last slash is compared, leaving the folder out.
        QCOMPARE(printers.suggested.value(0).section('/', -1),
                 QString("V3.5_zestawienie_grupa1.pdf"));
        QCOMPARE(printers.suggested.value(1).section('/', -1),
                 QString("V3.5_lista_przed_finalem.pdf"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // Asked from the detail window, the dialogs open in front of it and nothing closes.
    void lapSheetForTheAskingWindow() {
        GroupTable &groups = c->groups;
        entrant(groups, 3, 2, "Nowak").startNo = 7;
        groups[3][2].laps[0] = 2;
        // Lap times are fractions of a day, so 30 seconds is 30/86400 and the second lap's mark is
        // 61 seconds.
        groups[3][2].lapTime[1] = 30.0 / 86400;
        groups[3][2].lapTime[2] = 61.0 / 86400;
        QWidget asker;
        asker.show();
        printers.installed = false;
        printers.pdfChoices = {dir.filePath("laps.pdf")};
        // Group 3, place 2, heat 1. The file name shows start number 7, not place 2, and here the
        // heat counts from 1.
        w->printLapSheet(3, 2, 1, &asker);
        QCOMPARE(dialogs.messages.value(0).text, noPrinterText());
        QCOMPARE(dialogs.messages.value(0).owner, &asker);
        QCOMPARE(printers.parents, QList<QWidget *>{&asker});
        QCOMPARE(printers.suggested.value(0).section('/', -1),
                 QString("V3.5_okrazenia_grupa3_nr7_bieg1.pdf"));
        QVERIFY(pdfText(dir.filePath("laps.pdf")).contains(QString::fromUtf8("czasy okrążeń")));
        // Removes the first result, so that the check after the next call can only find a file
        // written by that call.
        QFile::remove(dir.filePath("laps.pdf"));
        printers.pdfChoices = {dir.filePath("laps.pdf")};
        // Heat 0 means that no heat is chosen. A save path is queued all the same, so a sheet
        // printed by mistake would show up as a file.
        w->printLapSheet(3, 2, 0, &asker); // no heat button down: nothing printed
        QVERIFY(!QFile::exists(dir.filePath("laps.pdf")));
        printers.previewPdf = dir.filePath("laps-preview.pdf");
        w->previewLapSheet(3, 2, 1, &asker);
        QCOMPARE(printers.previews, 1);
        QCOMPARE(printers.parents.last(), &asker);
        QVERIFY(pdfText(printers.previewPdf).contains(QString::fromUtf8("czasy okrążeń")));
        // Printing for another window must work without the print window appearing.
        QVERIFY(!w->isVisible());
    }

    // The analysis window's print and preview: its dialogs in front of it, the page in
    // landscape; a heat no report has prints nothing.
    void analysisForTheAskingWindow() {
        GroupTable &groups = c->groups;
        CompetitorRecord &r = entrant(groups, 3, 2, "Nowak");
        // The heat counts from 0 here, so index 1 is the second heat. Its lap times start 200
        // entries further on: lap 1 at 201, lap 2 at 202.
        r.laps[1] = 2;
        r.lapTime[201] = 30.0 / 86400;
        r.lapTime[202] = 61.0 / 86400;
        QWidget asker;
        asker.show();
        printers.installed = false;
        printers.pdfChoices = {dir.filePath("analysis.pdf")};
        // Unlike printLapSheet, the heat passed here counts from 0: 1 leads to "bieg2" in the file
        // name.
        w->printAnalysis(3, 1, &asker);
        QCOMPARE(dialogs.messages.value(0).owner, &asker);
        QCOMPARE(printers.parents, QList<QWidget *>{&asker});
        QCOMPARE(printers.suggested.value(0).section('/', -1),
                 QString("V3.5_analiza_grupa3_bieg2.pdf"));
        const QString text = pdfText(dir.filePath("analysis.pdf")).simplified();
        QVERIFY2(text.contains("grupa 3 bieg 2 analiza biegu") && text.contains("Nowak"),
                 qPrintable(text));
        printers.pdfChoices = {dir.filePath("none.pdf")};
        // Heat index 4 would be a fifth heat. The queued path must stay unused, so none.pdf must
        // not appear.
        w->printAnalysis(3, 4, &asker);
        QVERIFY(!QFile::exists(dir.filePath("none.pdf")));
        printers.previewPdf = dir.filePath("analysis-preview.pdf");
        w->previewAnalysis(3, 1, &asker);
        QCOMPARE(printers.previews, 1);
        QCOMPARE(printers.parents.last(), &asker);
        // The orientation the fake read while the page was drawn, not the one the printer is left
        // with.
        QCOMPARE(printers.previewOrientation, QPageLayout::Landscape);
        QVERIFY(!w->isVisible());
    }

    void noPrinterOffersPdf() {
        GroupTable &groups = c->groups;
        entrant(groups, 1, 1, "Nowak");
        groups[1][0].heatProgress = 8;
        printers.installed = false;
        printers.pdfChoices = {dir.filePath("heat.pdf")};
        session.currentGroup = 1;
        w->CoWyswietlacDruk(1);
        QSignalSpy closed(w.get(), &Tdruk::closed);
        // One click leads through the question and the save dialog to the file, and closes the
        // window once.
        w->heatButtons[0]->click();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, noPrinterText());
        // Yes and No are offered, so the user can turn down the PDF; the second half of the case
        // takes that way.
        QCOMPARE(dialogs.messages[0].buttons, DialogButtons::YesNo);
        QCOMPARE(dialogs.messages[0].owner, w.get());
        QVERIFY(QFile::exists(dir.filePath("heat.pdf")));
        QCOMPARE(closed.count(), 1);

        // No: nothing printed, the window still gives the main window back.
        dialogs.answers = {DialogAnswer::No};
        // A path is queued although the answer is No, so a save that went ahead regardless would
        // leave never.pdf behind.
        printers.pdfChoices = {dir.filePath("never.pdf")};
        w->CoWyswietlacDruk(1);
        w->heatButtons[0]->click();
        QVERIFY(!QFile::exists(dir.filePath("never.pdf")));
        // The signal counts once per click: refusing to print must still close the window, or the
        // main window would not get control back.
        QCOMPARE(closed.count(), 2);
        QVERIFY(!w->isVisible());
    }

    void failedJobIsReported() {
        GroupTable &groups = c->groups;
        entrant(groups, 1, 1, "Nowak");
        // Sets up the window's own printer directly instead of through the printer dialog, so no
        // setup is recorded.
        QPrinter &p = w->printer();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath("printer.pdf"));
        // Kept for the comparison at the end: a failed job must leave the printer's orientation as
        // it found it.
        const QPageLayout::Orientation before = p.pageLayout().orientation();
        // The folder is missing, so the file cannot be created and the system's reason, "No such
        // file or directory", has to reach the message.
        printers.pdfChoices = {"/nonexistent-folder/x.pdf"};
        session.currentGroup = 1;
        w->CoWyswietlacDruk(1);
        QSignalSpy closed(w.get(), &Tdruk::closed);
        w->SpeedButton0->click();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, DialogKind::Error);
        QVERIFY(dialogs.messages[0].text.contains(QString::fromUtf8("Błąd drukowania")));
        QVERIFY2(dialogs.messages[0].text.contains("No such file or directory"),
                 qPrintable(dialogs.messages[0].text));
        // No notice of a saved file may follow a failed job, yet the window closes as it does
        // after a good one.
        QVERIFY(printers.notices.isEmpty());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w->isVisible());
        QCOMPARE(p.pageLayout().orientation(), before);
        p.setOutputFormat(QPrinter::NativeFormat);
    }

    // A full disk: the message gives the system's reason, the earlier file stays whole.
    void fullDiskKeepsTheEarlierFile() {
        GroupTable &groups = c->groups;
        entrant(groups, 1, 1, "Nowak");
        QTemporaryDir folder;
        const QString target = folder.filePath("full.pdf");
        const QByteArray good = "%PDF-1.4 an earlier good report %%EOF\n";
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write(good) == good.size());
        // Closing writes out QFile's buffer, so the earlier report is complete on disk before the
        // window tries to replace it.
        earlier.close();
        printers.installed = false;
        printers.pdfChoices = {target};
        // Both answers happen to match the fake's default; with the failure message they make up
        // the three messages counted below.
        dialogs.answers = {DialogAnswer::Yes, DialogAnswer::Yes}; // save as PDF, replace it
        session.currentGroup = 1;
        w->CoWyswietlacDruk(1);
        // Writes beyond 4 KiB fail as on a full disk (with EFBIG instead of ENOSPC).
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with EFBIG, which the program can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again afterwards.
        rlimit small = saved;
        small.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        w->SpeedButton0->click();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // Limit and handler are restored before the first check on the result, because a failing
        // check returns at once and would leave later cases unable to write files over 4 KiB.
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(dialogs.messages.size(), 3);
        const MessageRequest &failure = dialogs.messages.last();
        QCOMPARE(failure.kind, DialogKind::Error);
        // The system's text for EFBIG, which shows that the reason comes from the failed write and
        // is not a general message.
        QVERIFY2(failure.text.contains("File too large"), qPrintable(failure.text));
        QVERIFY(printers.notices.isEmpty());
        QCOMPARE(contents(target), good);
        // Hidden files are listed as well, so a half-written temporary file with a leading dot
        // would be noticed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"full.pdf"}); // no temporary left behind
    }

    // With "Podgląd" down a report button shows its page; the window stays for the next
    // report unless the page is printed or saved from the preview.
    void previewShowsTheReport_data() {
        QTest::addColumn<PreviewChoice>("choice");
        QTest::addColumn<bool>("summary");
        QTest::newRow("closed") << PreviewChoice::Close << false;
        QTest::newRow("saved") << PreviewChoice::SavePdf << false;
        QTest::newRow("summary, landscape") << PreviewChoice::Close << true;
    }
    void previewShowsTheReport() {
        QFETCH(PreviewChoice, choice);
        QFETCH(bool, summary);
        GroupTable &groups = c->groups;
        entrant(groups, 1, 1, "Nowak");
        groups[1][0].heatProgress = 8;
        session.currentGroup = 1;
        printers.previewPdf = dir.filePath("preview.pdf");
        printers.previewChoice = choice;
        // Queued in all rows, but used only when the preview ends with SavePdf; the other rows
        // check that no file appears.
        printers.pdfChoices = {dir.filePath("from-preview.pdf")};
        // The folder is shared between rows: without this, the file saved by the "saved" row would
        // still be there for the "summary, landscape" row and fail it.
        QFile::remove(dir.filePath("from-preview.pdf"));
        w->CoWyswietlacDruk(1);
        w->previewButton->setChecked(true);
        (summary ? w->SpeedButton5 : w->SpeedButton0)->click();
        w->previewButton->setChecked(false);
        QCOMPARE(printers.previews, 1);
        QCOMPARE(printers.parents.value(0), w.get());
        // The summary is laid out in landscape, the start list in portrait.
        QCOMPARE(printers.previewOrientation,
                 summary ? QPageLayout::Landscape : QPageLayout::Portrait);
        // The landscape of a previewed summary must not stick to the printer, or the next list
        // would come out sideways.
        QCOMPARE(w->printer().pageLayout().orientation(), QPageLayout::Portrait); // as before
        QVERIFY(pdfText(printers.previewPdf).contains("Nowak"));
        const bool saved = choice == PreviewChoice::SavePdf;
        QCOMPARE(QFile::exists(dir.filePath("from-preview.pdf")), saved);
        // Closing the preview leaves the window open for another report, while saving from it
        // counts as printing and closes the window.
        QCOMPARE(w->isVisible(), !saved);
    }

    // Every report of the window can be previewed, in both print sizes.
    void everyReportPreviews_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("button"); // 0, 1 (heat 1), 5, 6, 10
        QTest::addColumn<bool>("small");
        QTest::addColumn<QString>("title");
        // Five reports in two sizes give ten rows; the suffix keeps the row names distinct.
        for (const bool small : {false, true}) {
            const char *size = small ? ", small" : "";
            QTest::addRow("start list%s", size) << 1 << "0" << small << "lista startowa";
            QTest::addRow("heat%s", size) << 1 << "1" << small << "bieg 1";
            QTest::addRow("summary%s", size) << 1 << "5" << small << "wyniki";
            QTest::addRow("final%s", size) << 0 << "10" << small << "wyniki";
            QTest::addRow("before final%s", size) << 0 << "6" << small << "przed finałem";
        }
    }
    void everyReportPreviews() {
        QFETCH(int, group);
        QFETCH(QString, button);
        QFETCH(bool, small);
        QFETCH(QString, title);
        GroupTable &groups = c->groups;
        // Both a qualifying group and the final get a competitor with a result, so that none of
        // the reports previewed here is empty.
        entrant(groups, 1, 1, "Nowak").status[0] = 12;
        entrant(groups, 0, 1, "Kowalski").status[0] = 9;
        // Progress 8 in both headers offers heat 1 for group 1 and button 10 for the final.
        groups[1][0].heatProgress = 8;
        groups[0][0].heatProgress = 8;
        session.currentGroup = group;
        printers.previewPdf = dir.filePath("every.pdf");
        w->CoWyswietlacDruk(group);
        (small ? w->RadioButton2 : w->RadioButton1)->click();
        w->previewButton->setChecked(true);
        // Turns the row's code into its button; a code that is not listed ends up at
        // SpeedButton10, which is meant for "10".
        QPushButton *b = button == "0"   ? w->SpeedButton0
                         : button == "1" ? w->heatButtons[0]
                         : button == "5" ? w->SpeedButton5
                         : button == "6" ? w->SpeedButton6
                                         : w->SpeedButton10;
        // click() also works on a hidden button, so without this check a report that is not
        // offered would still pass.
        QVERIFY(b->isVisible());
        b->click();
        QCOMPARE(printers.previews, 1);
        const QString text = pdfText(printers.previewPdf);
        QVERIFY2(text.contains(title), qPrintable(text));
        QVERIFY(w->isVisible()); // closed preview: the window stays for the next report
    }

    void suggestedNames_data() {
        QTest::addColumn<QString>("className");
        // Holding a callable lets one table cover functions with different parameters: each lambda
        // fixes the group, place, heat and language and takes just the class data.
        QTest::addColumn<NameOf>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start list")
            << "V3.5" << NameOf([](const auto &d) { return startListFileName(d, 2); })
            << "V3.5_lista_startowa_grupa2.pdf";
        // Group 0 gives the word for the final where other groups give their number.
        QTest::newRow("final start list")
            << "V3.5" << NameOf([](const auto &d) { return startListFileName(d, 0); })
            << "V3.5_lista_startowa_final.pdf";
        // The heat counts from 0: index 0 becomes "bieg1".
        QTest::newRow("heat") << "V3.5"
                              << NameOf([](const auto &d) { return heatResultsFileName(d, 1, 0); })
                              << "V3.5_grupa1_bieg1.pdf";
        QTest::newRow("final") << "V3.5"
                               << NameOf([](const auto &d) { return finalResultsFileName(d); })
                               << "V3.5_final.pdf";
        // A blank becomes an underscore, whereas the comma is kept.
        QTest::newRow("summary") << "O 7,5"
                                 << NameOf([](const auto &d) { return summaryFileName(d, 3); })
                                 << "O_7,5_zestawienie_grupa3.pdf";
        // The leading "../" goes, the slash becomes an underscore, the colon with its blank gives
        // just one, and the blanks at the ends vanish, which leaves a_b_c. A class name can thus
        // not point to another folder.
        QTest::newRow("folders and dots")
            << " ../a/b: c " << NameOf([](const auto &d) { return beforeFinalFileName(d); })
            << "a_b_c_lista_przed_finalem.pdf";
        // A name of blanks only falls back to QBX. Heat index 3 gives "bieg4", here together with
        // the word for the final.
        QTest::newRow("no class name")
            << "   " << NameOf([](const auto &d) { return heatResultsFileName(d, 0, 3); })
            << "QBX_final_bieg4.pdf";
        // Group 1, place 4, heat 2. The number in the name is the start number 3 that the case
        // gives to place 4, and the heat counts from 1, unlike in heatResultsFileName.
        QTest::newRow("lap sheet")
            << "V3.5" << NameOf([](const auto &d) { return lapSheetFileName(d, 1, 4, 2); })
            << "V3.5_okrazenia_grupa1_nr3_bieg2.pdf";
        // In the words of the other languages.
        constexpr Language en = Language::English;
        // Being constexpr, the two languages can be used in the lambdas without a capture. The
        // rows above pass no language and get Polish names.
        constexpr Language de = Language::German;
        QTest::newRow("English start list")
            << "V3.5" << NameOf([](const auto &d) { return startListFileName(d, 2, en); })
            << "V3.5_start_list_group2.pdf";
        QTest::newRow("German heat")
            << "V3.5" << NameOf([](const auto &d) { return heatResultsFileName(d, 1, 0, de); })
            << "V3.5_Gruppe1_Lauf1.pdf";
        QTest::newRow("German final")
            << "V3.5" << NameOf([](const auto &d) { return finalResultsFileName(d, de); })
            << "V3.5_Finale.pdf";
        QTest::newRow("English summary")
            << "V3.5" << NameOf([](const auto &d) { return summaryFileName(d, 3, en); })
            << "V3.5_summary_group3.pdf";
        QTest::newRow("German list before the final")
            << "V3.5" << NameOf([](const auto &d) { return beforeFinalFileName(d, de); })
            << "V3.5_Liste_vor_Finale.pdf";
        QTest::newRow("English lap sheet")
            << "V3.5" << NameOf([](const auto &d) { return lapSheetFileName(d, 1, 4, 2, en); })
            << "V3.5_laps_group1_no3_heat2.pdf";
    }
    void suggestedNames() {
        QFETCH(QString, className);
        QFETCH(NameOf, name);
        GroupTable &groups = c->groups;
        // Replaces the V3.5 set in init() in the headers of the final and the six qualifying
        // groups, whichever of them a function takes the class name from.
        for (int g = 0; g <= 6; ++g)
            groups[g][0].firstName.assign(className.toLatin1());
        entrant(groups, 1, 4, "Nowak").startNo = 3;
        // QTEST fetches the "expected" column itself and compares the result with it.
        QTEST(name(*c), "expected");
    }

    void cannotBeMinimised() {
        w->CoWyswietlacDruk(1);
        w->showMinimized();
        // The window undoes the minimising through events, so the check waits for the state to
        // settle.
        QTRY_VERIFY(!w->isMinimized());
        QVERIFY(w->isVisible());
        // Hidden and opened again to show that the position is set at each opening, not just the
        // first.
        w->hide();
        w->CoWyswietlacDruk(1);
        QCOMPARE(w->pos(), QPoint(450, 150)); // every time it is shown
    }
    // Escape is "Wyjście bez drukowania": closed, nothing printed, the comments kept.
    void escapeLeavesWithoutPrinting_data() {
        // The two rows differ in where the key press lands: in small print the comment lines are
        // hidden and cannot take the focus.
        QTest::addColumn<bool>("small");
        QTest::newRow("in a comment line") << false;
        QTest::newRow("small print, no comment lines") << true;
    }
    void escapeLeavesWithoutPrinting() {
        QFETCH(bool, small);
        if (small)
            w->RadioButton2Click();
        w->CoWyswietlacDruk(1);
        // Without an active window there is no focus widget, and the focus check below would say
        // nothing about the window itself.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->edits[0]->setText("Sedzia");
        QSignalSpy closed(w.get(), &Tdruk::closed);
        QWidget *focus = QApplication::focusWidget();
        // The first comment line must have the focus in normal print and must not have it in small
        // print.
        QCOMPARE(focus == w->edits[0], !small);
        // With nothing focused the key goes to the window itself, so Escape has to work there as
        // well as from inside a text field.
        QTest::keyClick(focus ? focus : w.get(), Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w->isVisible());
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(printers.notices.isEmpty() && printers.suggested.isEmpty());
        // Leaving without printing does not throw the comment away; it is there at the next
        // opening.
        QCOMPARE(w->settings().comments[0], QString("Sedzia"));
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included here, after the definition.
QBX_TEST_CLASS(TestPrintWindow)
#include "test_printwindow.moc"
