/*
 * Checks that a language choice reaches the main, detail, print and analysis windows, that Polish
 * restores the starting texts, and that the choice outlives the run. A Viewer builds the windows
 * around a FakePlatform and ticks the start-up timer by hand, so the tests begin with the start-up
 * finished. The switch test collects the texts of all four windows before and after the language
 * buttons and compares the lists. The restart test creates one Viewer after another on a single
 * settings file, which is all they share besides the program folder.
 */
#include "TABLICA.h"
#include "analysistexts.h"
#include "fakeplatform.h"
#include "fixtures.h"
#include "heatanalysis.h"
#include "polishwords.h"
#include "record.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qbx;
using qbxtest::emptyTable;
using qbxtest::entrant;
using qbxtest::looksPolish;

// QTest::addColumn and QFETCH pass values through QVariant, which needs the enum known as a
// metatype.
Q_DECLARE_METATYPE(qbx::Language)

namespace {

// With printerInstalled() false and the PDF dialog cancelled nothing is ever printed here. The
// struct is needed to build the print window and to record which languages the printing side is
// told.
struct NoPrinters : PrinterPlatform {
    bool printerInstalled() override { return false; }
    bool runPrinterSetup(QPrinter &, QWidget *) override { return false; }
    std::optional<QString> choosePdfFile(QWidget *, const QString &) override {
        return std::nullopt;
    }
    PreviewChoice runPreview(QPrinter &, QWidget *,
                             const std::function<void(QPrinter &)> &) override {
        return PreviewChoice::Close;
    }
    void notifySaved(QWidget *, const QString &) override {}
    QList<Language> languages;
    void setLanguage(Language language) override { languages << language; }
};

// The three windows of one run, its language kept in `settingsPath`.
struct Viewer {
    // The windows are built from these three objects, so they stand first: members are destroyed
    // in reverse order, and the session and both platforms outlive the windows.
    Session session;
    FakePlatform platform;
    NoPrinters printers;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Tdruk> printWindow;

    Viewer(const QString &exeDir, const QString &settingsPath) {
        platform.exeDir = exeDir;
        platform.settingsPath = settingsPath;
        form = std::make_unique<TForm1>(session, platform);
        form->attachDetailWindow(new TZawodnikEdycja(session, form.get()));
        printWindow = std::make_unique<Tdruk>(session, platform, printers);
        form->attachPrintWindow(printWindow.get());
        // The real timer is stopped so that only the loop below advances the start-up. Fifteen
        // ticks take it to its last step; the language is pressed at the fourth, so the remembered
        // choice is in force when the constructor ends.
        form->ZegarWys->stop();
        for (int i = 0; i < 15; ++i)
            form->ZegarWysTimer();
        form->show();
    }
    ~Viewer() {
        // Hiding sends no close event, so the closing question is not asked and no scripted answer
        // is used up. The main window goes before the print window because it was handed a plain
        // pointer to it.
        form->hide();
        form.reset();
        printWindow.reset();
    }
};

// Group 1 with two competitors; heat 1 closed, heat 2 waiting for its start.
gen::GroupTable classV() {
    gen::GroupTable t = emptyTable();
    t[0][0].firstName.assign("QBX-V3.5");
    t[1][0].heatProgress = 9;
    for (int s = 1; s <= 2; ++s) {
        CompetitorRecord &r = entrant(t, 1, s, s == 1 ? "Nowak" : "Kowalski");
        // Slot 1 gets 11 laps, place 2 and 301 seconds; slot 2 gets 12 laps, place 1 and 302
        // seconds. The four later heats hold -2000 and zeros.
        r.status = {10 + s, -2000, -2000, -2000, -2000};
        r.laps = {10 + s, 0, 0, 0, 0};
        r.place = {3 - s, 0, 0, 0, 0};
        r.rideTime[0] = qbxtest::seconds(300 + s);
    }
    // Overwrites the 12 set in the loop, so the board also shows the word for a disqualification,
    // which has to change with the language.
    t[1][2].status[0] = statusDisqualified;
    return t;
}

// The texts a user reads on one widget: caption, title, label, button text, tabs and hint.
QStringList textsOn(QWidget *w) {
    // The tooltip is added even when empty, so a widget gives the same number of entries before
    // and after a switch and the lists can be compared entry by entry. Panel is tried before
    // QLabel because a Panel is a QLabel too and would otherwise be read by text() and not by
    // caption().
    QStringList texts{w->toolTip()};
    if (auto *p = qobject_cast<Panel *>(w))
        texts << p->caption();
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        texts << b->text();
    else if (auto *l = qobject_cast<QLabel *>(w))
        texts << l->text();
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        texts << g->title();
    else if (auto *t = qobject_cast<QTabBar *>(w))
        for (int i = 0; i < t->count(); ++i)
            texts << t->tabText(i);
    return texts;
}

// Every text of a window, shown or not; only those shown with `shownOnly`.
QStringList textsOf(QWidget &window, bool shownOnly = false) {
    // The search goes through all levels of children. isVisibleTo() asks whether a widget would
    // show if the window did, so a widget hidden on its own account is left out with shownOnly
    // while the window's state does not matter.
    QStringList texts{window.windowTitle()};
    for (QWidget *w : window.findChildren<QWidget *>())
        if (!shownOnly || w->isVisibleTo(&window))
            texts << textsOn(w);
    return texts;
}

} // namespace

class TestLanguages : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString file;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // Every Viewer of this class uses this folder as its program folder, so the configuration
        // is found at start-up and no message about a missing one gets into the messages.
        QVERIFY(gen::writeFile(dir.filePath("konfig.da0"), gen::encodeConfig(gen::sampleConfig())));
        file = dir.filePath("class.daV");
        QVERIFY(gen::writeFile(file, gen::encodeResultsFile(classV())));
    }

    // A button pressed while the detail window is open (the tabs are disabled then, so its
    // handler is called) turns every window, and Polish brings back every text as it was.
    void buttonsSwitchEveryWindow_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("expected"); // list header 1, detail label 1, heat 1
                                                   // button, heat panel 1, board title end,
                                                   // detail heat 1, main tab 1, signature
        QTest::newRow("English") << Language::English << QStringList{"Surname",
                                                                     " Surname ",
                                                                     "Print heat 1 results",
                                                                     "Heat 1 closed",
                                                                     "V3.5 group 1  heat 1",
                                                                     " heat 1",
                                                                     " Results ",
                                                                     "Referee's signature"};
        QTest::newRow("German") << Language::German
                                << QStringList{"Name",
                                               " Name ",
                                               "Ergebnisse Lauf 1 drucken",
                                               "Lauf 1 geschlossen",
                                               "V3.5 Gruppe 1  Lauf 1",
                                               " Lauf 1",
                                               " Ergebnisse ",
                                               "Unterschrift des Schiedsrichters"};
    }
    void buttonsSwitchEveryWindow() {
        QFETCH(Language, language);
        QFETCH(QStringList, expected);
        QTemporaryDir config;
        Viewer v(dir.path(), config.filePath("qbxview.conf"));
        TForm1 &f = *v.form;
        QVERIFY(f.SpeedButton26->isEnabled() && f.SpeedButton28->isEnabled());
        v.platform.files.push_back(file);
        f.SpeedButton51->click();
        f.Panel2Click(f.Panel2); // heat 1 on the board, and its analysis window
        f.openHeatAnalysis();
        QVERIFY(f.analysisWindow() && f.analysisWindow()->isVisible());
        // Opening heat 1 moved the main window to the board. Tab 3 is the list, where a click on
        // row 1 selects the competitor whom the detail window then shows.
        f.setActiveMainTab(3);
        f.Panel40Click(f.listGrid[1][0]);
        f.SpeedButton59Click();
        TZawodnikEdycja &detail = *f.detailWindow;
        QVERIFY(detail.isVisible());
        HeatAnalysisWindow &analysis = *f.analysisWindow();
        // Taken with all windows filled and open, hidden texts included. The last comparison needs
        // the same widgets in the same order, so the windows are joined in the same sequence
        // there.
        const QStringList polish = textsOf(f) + textsOf(detail) + textsOf(*v.printWindow) +
                                   textsOf(analysis) + QStringList{analysis.title->text()};

        if (language == Language::English)
            f.SpeedButton26Click();
        else
            f.SpeedButton28Click();
        QCOMPARE(v.session.language, language);
        for (Language l : {Language::Polish, Language::English, Language::German})
            QCOMPARE(f.languageButton(l)->isDown(), l == language); // one radio group
        QCOMPARE(f.listGrid[0][1]->caption(), expected[0]);
        QCOMPARE(detail.detailCells[1][0]->caption(), expected[1]);
        QCOMPARE(v.printWindow->heatButtons[0]->text(), expected[2]);
        QCOMPARE(f.Panel2->caption(), expected[3]);
        QVERIFY2(f.Panel25->caption().endsWith(expected[4]), qPrintable(f.Panel25->caption()));
        QCOMPARE(detail.detailCells[13][1]->caption(), expected[5]);
        QCOMPARE(f.PageControl1->tabText(0), expected[6]);
        QCOMPARE(printText(1060, v.session.language), expected[7]);
        QCOMPARE(v.platform.languagesSet.last(), language);
        QCOMPARE(v.printers.languages.last(), language);
        // Nothing Polish is left on screen but the competitors' names.
        for (const QString &text : textsOf(f, true) + textsOf(detail, true) +
                                       textsOf(*v.printWindow, true) + textsOf(analysis, true) +
                                       QStringList{analysis.title->text()})
            QVERIFY2(!looksPolish(text), qPrintable(text));
        QCOMPARE(analysis.windowTitle(), analysisText(AnalysisText::WindowTitle, language));

        // The program's own messages too.
        v.platform.answers.push_back(DialogAnswer::No);
        // No keeps the window open, so close() returns false and the test can go on with the same
        // windows. The question is also the newest message, which the next line relies on.
        QVERIFY(!f.close());
        QCOMPARE(v.platform.messages.last().text, closeQuestionText(language));
        QVERIFY(!looksPolish(v.platform.messages.last().text));

        f.SpeedButton27Click();
        QCOMPARE(v.session.language, Language::Polish);
        QCOMPARE(textsOf(f) + textsOf(detail) + textsOf(*v.printWindow) + textsOf(analysis) +
                     QStringList{analysis.title->text()},
                 polish);
    }

    // The choice is kept in the settings file and pressed again at the next start's step 4;
    // the first start, with no file, is Polish.
    void choiceSurvivesARestart_data() {
        QTest::addColumn<QList<Language>>("pressed"); // in this order, one run each
        QTest::addColumn<QString>("listHeader");      // at the start after the last run
        QTest::newRow("none") << QList<Language>{} << QString("Nazwisko");
        QTest::newRow("English") << QList<Language>{Language::English} << QString("Surname");
        QTest::newRow("German") << QList<Language>{Language::German} << QString("Name");
        QTest::newRow("English, then Polish")
            << QList<Language>{Language::English, Language::Polish} << QString("Nazwisko");
        QTest::newRow("German, then English")
            << QList<Language>{Language::German, Language::English} << QString("Surname");
    }
    void choiceSurvivesARestart() {
        QFETCH(QList<Language>, pressed);
        QFETCH(QString, listHeader);
        QTemporaryDir config;
        // The folder qbxview does not exist in the fresh temporary folder, so saving the choice
        // has to create it along with the file.
        const QString settings = config.filePath("qbxview/qbxview.conf");
        for (Language l : pressed) {
            // Each pass of the loop is a whole run: the Viewer is destroyed at the end of the
            // pass, and nothing but the settings file carries the choice to the next one.
            Viewer v(dir.path(), settings);
            v.form->languageButton(l)->click();
            QCOMPARE(v.session.language, l);
        }
        Viewer v(dir.path(), settings);
        const Language expected = pressed.isEmpty() ? Language::Polish : pressed.last();
        QVERIFY(v.form->languageButton(expected)->isDown());
        QCOMPARE(v.session.language, expected);
        QCOMPARE(v.form->listGrid[0][1]->caption(), listHeader);
        // With no button pressed the file must still be missing after a complete start: the
        // start-up presses the Polish button itself, and that must not be saved as if the user had
        // chosen it.
        QCOMPARE(QFileInfo::exists(settings), !pressed.isEmpty());
        if (!pressed.isEmpty())
            QCOMPARE(QSettings(settings, QSettings::IniFormat).value("language").toString(),
                     languageCode(expected));
    }
};

QBX_TEST_CLASS(TestLanguages)
#include "test_languages.moc"
