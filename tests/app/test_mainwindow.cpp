/*
 * Drives the real main window, with its detail, print, board and analysis windows, through
 * start-up, opening, live reloads, keys, drops and closing. A Fixture gives each test its own
 * folder, session and scripted FakePlatform; results files are generated from tables, written
 * there and opened through the window's own button. Input goes in as clicks, keys and events or by
 * direct calls to handlers, and results are read back from captions, colours and the session.
 * Where the window reacts through timers or the file watch, the tests wait with the QTRY macros;
 * elsewhere they compare at once. The last tests check single Panels, the file filter and dropped
 * files.
 */
#include "TABLICA.h"
#include "analysis.h"
#include "fakeplatform.h"
#include "filename.h"
#include "fixtures.h"
#include "heatstates.h"
#include "lapstats.h"
#include "record.h"
#include "resultsfile.h"
#include "scaledgeometry.h"
#include "testmain.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <unistd.h>

#include <functional>
#include <memory>

using namespace qbx;
using qbxtest::emptyTable;
using qbxtest::entrant;
using qbxtest::rectIn;
using qbxtest::rectMismatch;
using qbxtest::seconds;
using qbxtest::timesScale;

namespace {

// No printer installed; the save dialog takes the name it suggests, or cancels.
struct NoPrinters : PrinterPlatform {
    // False makes the save dialog count as cancelled; a test that wants PDFs written sets it
    // before it prints.
    bool acceptSuggestion = false;
    QList<QWidget *> parents;
    QStringList notices;
    bool printerInstalled() override { return false; }
    bool runPrinterSetup(QPrinter &, QWidget *) override { return false; }
    std::optional<QString> choosePdfFile(QWidget *parent, const QString &suggested) override {
        // Recorded before the decision, so the window that the dialog was asked in front of is
        // known even when it was cancelled.
        parents << parent;
        if (!acceptSuggestion)
            return std::nullopt;
        return suggested;
    }
    PreviewChoice runPreview(QPrinter &, QWidget *,
                             const std::function<void(QPrinter &)> &) override {
        return PreviewChoice::Close;
    }
    void notifySaved(QWidget *, const QString &path) override { notices << path; }
};

// One run of the program in a private folder. The configuration is written by the constructor, not
// by start(), so a test can delete or replace it in between and so decide what the start-up finds.
// The windows are declared after the session and the platforms they are built from, and are
// therefore destroyed before them.
struct Fixture {
    QTemporaryDir dir;
    Session session;
    FakePlatform platform;
    NoPrinters printers;
    std::unique_ptr<Tdruk> printWindow;
    std::unique_ptr<TForm1> form;

    Fixture() {
        platform.exeDir = dir.path();
        gen::writeFile(dir.filePath("konfig.da0"), gen::encodeConfig(gen::sampleConfig()));
    }
    ~Fixture() {
        // The form may be missing: a test can reset it to look at what its destructor gives back.
        // hide() is used because close() would ask the closing question and change the messages
        // and counters.
        if (form)
            form->hide();
        form.reset();
        printWindow.reset();
    }
    // Builds the window and runs its start-up sequence tick by tick.
    TForm1 &start(bool runSequence = true) {
        form = std::make_unique<TForm1>(session, platform);
        form->attachDetailWindow(new TZawodnikEdycja(session, form.get()));
        printWindow = std::make_unique<Tdruk>(session, platform, printers);
        form->attachPrintWindow(printWindow.get());
        // Stopped so that no tick comes from the event loop: with the real timer running, a test
        // that waits would move the start-up by an unknown number of steps. With runSequence false
        // the window stays before step 1 and the test ticks it itself.
        form->ZegarWys->stop();
        if (runSequence)
            for (int i = 0; i < 15; ++i)
                form->ZegarWysTimer();
        form->show();
        return *form;
    }
    // Returns the full path, ready for open(). Writing a name again replaces the content of a file
    // already open, which is how the live tests play the timing program.
    QString write(const QString &name, const gen::GroupTable &table) {
        QString path = dir.filePath(name);
        gen::writeFile(path, gen::encodeResultsFile(table));
        return path;
    }
    // The name is queued before the click because the dialog is answered inside it; when click()
    // returns, the file has been opened or refused. An empty path stands for a cancelled dialog.
    void open(const QString &path) {
        platform.files.push_back(path);
        form->SpeedButton51->click();
    }
};

// A template because the two grids differ in width: a list row has 6 cells, a board row has 8.
template <std::size_t N> QStringList rowTexts(const std::array<Panel *, N> &row) {
    QStringList t;
    for (Panel *p : row)
        t << p->caption();
    return t;
}

// A class of mode V: group 1 with three competitors placed in heat 2, group 2 with one.
gen::GroupTable smallClassV() {
    gen::GroupTable t = emptyTable();
    t[0][0].firstName.assign("QBX-V3.5");
    t[1][0].heatProgress = 16;
    t[2][0].heatProgress = 12; // heat 2 finished: closed by the loader
    const char *names[] = {"", "Nowak", "Kowalski", "Wiśniewski"};
    for (int s = 1; s <= 3; ++s) {
        CompetitorRecord &r = entrant(t, 1, s, QString::fromUtf8(names[s]));
        r.status = {10 + s, 20 - s, -2000, -2000, -2000};
        // Laps minus the penalty give the status of heat 2: slot 1 has 20 laps, 1 penalty and
        // status 19. The places of the two heats run in opposite directions, slot 1 being third in
        // heat 1 and first in heat 2, so a board showing the wrong heat has its rows in another
        // order.
        r.laps = {10 + s, 21 - s, 0, 0, 0};
        r.penalties = {0, 1, 0, 0, 0};
        r.place = {4 - s, s, 0, 0, 0};
        r.rideTime[1] = seconds(300 + s);
        r.runInTime[1] = seconds(5);
    }
    // Slots 1 and 2 of this group stay empty, so tests can click an empty row and check that the
    // keys skip to row 3.
    entrant(t, 2, 3, "Zielinski").place[0] = 1;
    return t;
}

// One qualifying group and its final under way: the final group shows the wide panel.
gen::GroupTable finalClassV() {
    gen::GroupTable t = emptyTable();
    // Record 0 of group 0 does two jobs: its first name is the class name, and its heat progress
    // belongs to the final, which is group 0.
    t[0][0].firstName.assign("QBX-F1");
    t[0][0].heatProgress = 4;
    for (int s = 1; s <= 3; ++s)
        entrant(t, 0, s, "Finalista").place[0] = s;
    entrant(t, 1, 1, "Kwalifikacja");
    return t;
}

// Makes the window the active one, as a QShortcut needs. A tool window counts as active
// with its parent, so the focus window is waited for.
bool activate(QWidget &w) {
    w.activateWindow();
    // The wait ends with false when the window never gets the focus, so callers wrap the call in
    // QVERIFY and fail there, not later at a key that went nowhere.
    return QTest::qWaitFor([&w] { return QGuiApplication::focusWindow() == w.windowHandle(); });
}

// Every button of a window, but the scroll arrows Qt gives a tab bar.
QList<QAbstractButton *> buttonsOf(QWidget &window) {
    QList<QAbstractButton *> buttons;
    for (QAbstractButton *b : window.findChildren<QAbstractButton *>())
        if (!qobject_cast<QTabBar *>(b->parentWidget()))
            buttons << b;
    return buttons;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void startupSequenceInOrder() {
        Fixture fx;
        // Without the configuration step 3 must raise a message, which makes that step visible
        // from outside: no message after tick 2, one after tick 3.
        QFile::remove(fx.dir.filePath("konfig.da0"));
        TForm1 &f = fx.start(false);
        QCOMPARE(f.ZegarWys->interval(), 10);
        QVERIFY(!f.Panel6->isVisible() && !f.Panel4->isVisible());
        QCOMPARE(f.windowTitle(), startupCaption(fx.dir.path()));
        QCOMPARE(f.Label49->text(), QString("Lunvik    wer.3.60"));
        QCOMPARE(f.Panel29->caption(), QString("Tryb pracy V"));
        QVERIFY(f.listGrid[0][1]->caption().isEmpty()); // no captions before the language step

        f.ZegarWysTimer();
        QCOMPARE(f.startupStep(), 1);
        QVERIFY(f.Panel4->isVisible());
        QCOMPARE(f.ZegarWys->interval(), 100);
        f.ZegarWysTimer();
        QVERIFY(fx.platform.messages.isEmpty());
        f.ZegarWysTimer(); // 3: the configuration, missing here
        QCOMPARE(fx.platform.messages.size(), 1);
        QVERIFY(fx.platform.messages[0].text.contains("BRAK ZBIORU KONFIGURACYJNEGO"));
        QCOMPARE(fx.platform.messages[0].position, std::optional<QPoint>(QPoint(480, 200)));
        // Until step 4 no language is set, and a print text asked for without one comes back as
        // the word for an error. The same text number is read again after the next tick.
        QCOMPARE(fx.session.language, Language::None);
        QCOMPARE(printText(1060, fx.session.language), QString::fromUtf8(" błąd "));
        f.ZegarWysTimer(); // 4: Polish texts
        QVERIFY(f.SpeedButton27->isDown());
        QCOMPARE(fx.session.language, Language::Polish);
        QCOMPARE(printText(1060, fx.session.language),
                 QString::fromUtf8("Podpis sędziego głównego"));
        QCOMPARE(f.listGrid[0][1]->caption(), QString("Nazwisko"));
        for (int step = 5; step <= 9; ++step)
            f.ZegarWysTimer();
        QVERIFY(f.Panel4->isVisible());
        f.ZegarWysTimer(); // 10
        QVERIFY(!f.Panel4->isVisible());
        f.ZegarWysTimer();
        QVERIFY(!f.Panel6->isVisible());
        f.ZegarWysTimer(); // 12
        QVERIFY(f.Panel6->isVisible());
        for (int step = 13; step <= 15; ++step)
            f.ZegarWysTimer();
        QCOMPARE(f.ZegarWys->interval(), 100);
        // A sixteenth tick must not count on: the step stays at 15 and only the interval grows
        // from 100 to 1000.
        f.ZegarWysTimer();
        QCOMPARE(f.startupStep(), 15);
        QCOMPARE(f.ZegarWys->interval(), 1000); // idle from now on
        QCOMPARE(fx.platform.messages.size(), 1);
    }

    void startupSequenceTiming() {
        Fixture fx;
        QElapsedTimer clock;
        clock.start();
        // The only test here that lets the real timer run the whole sequence, so start() is not
        // used: it would stop the timer and tick by hand.
        fx.form = std::make_unique<TForm1>(fx.session, fx.platform);
        fx.form->show();
        QTRY_VERIFY_WITH_TIMEOUT(fx.form->Panel4->isVisible(), 1000);
        const qint64 splash = clock.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(fx.form->Panel6->isVisible(), 5000);
        const qint64 main = clock.elapsed();
        QVERIFY2(splash < 500, qPrintable(QString::number(splash)));
        // The first tick comes after 10 ms and the later ones every 100 ms. The main panel appears
        // at tick 12, so at about 10 + 11 x 100 = 1110 ms; the lower bound catches a sequence that
        // skips steps and the upper one leaves room for a slow machine.
        QVERIFY2(main >= 1000 && main < 4000, qPrintable(QString::number(main)));
        QVERIFY(!fx.form->Panel4->isVisible());
    }

    void closeQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // Only No keeps the program open; a question dismissed without an answer closes it just as
        // Yes does. The answers travel as int, which QTest can store without registering the enum.
        QTest::newRow("yes") << int(DialogAnswer::Yes) << true;
        QTest::newRow("no") << int(DialogAnswer::No) << false;
        QTest::newRow("dismissed") << int(DialogAnswer::Dismissed) << true;
    }
    void closeQuestion() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        Fixture fx;
        TForm1 &f = fx.start();
        // The start-up takes the instance lock and holds off the screen saver once each. Both must
        // be given back exactly when the window closes, which the two counters show after the
        // answer.
        QCOMPARE(fx.platform.lockHeld, 1);
        QCOMPARE(fx.platform.inhibited, 1);
        fx.platform.answers.push_back(DialogAnswer(answer));
        QCOMPARE(f.close(), closes);
        QCOMPARE(
            fx.platform.messages.last().text,
            QString(
                "       Zamykanie programu         \r\n\r\n Czy napwewno chcesz kontynuować ?"));
        QCOMPARE(fx.platform.messages.last().buttons, DialogButtons::YesNo);
        QCOMPARE(fx.platform.messages.last().kind, DialogKind::Warning);
        QCOMPARE(fx.platform.lockHeld, closes ? 0 : 1);
        QCOMPARE(fx.platform.inhibited, closes ? 0 : 1);
        // start() had stopped the timer, so an active one after No proves that the refused close
        // started it again.
        QCOMPARE(f.ZegarWys->isActive(), !closes);
        if (closes)
            return;
        // No: the sequence runs again from step 2; a close meanwhile is not asked.
        QCOMPARE(f.startupStep(), 1);
        // The message count is taken before the second close: while the restarted sequence is
        // under way the window must close without adding a question.
        const auto before = fx.platform.messages.size();
        QFile::remove(fx.dir.filePath("konfig.da0"));
        QVERIFY(f.close());
        QCOMPARE(fx.platform.messages.size(), before);
        QCOMPARE(fx.platform.lockHeld, 0);
    }

    void noRestartedSequenceReadsTheConfigurationAgain() {
        Fixture fx;
        TForm1 &f = fx.start();
        fx.platform.answers.push_back(DialogAnswer::No);
        QVERIFY(!f.close());
        QFile::remove(fx.dir.filePath("konfig.da0"));
        // Releasing the button by hand clears the language, so the checks after step 4 show that
        // the restarted sequence really presses it and do not just find the old state.
        f.SpeedButton27->setDown(false);
        // The print texts follow the button, up and down again.
        QCOMPARE(fx.session.language, Language::None);
        f.ZegarWysTimer(); // 2
        f.ZegarWysTimer(); // 3
        QVERIFY(fx.platform.texts().last().contains("BRAK ZBIORU"));
        f.ZegarWysTimer(); // 4
        QVERIFY(f.SpeedButton27->isDown());
        QCOMPARE(fx.session.language, Language::Polish);
        // Hidden by hand so that step 12 has something to do: the panel was still visible from the
        // first start-up, and finding it visible would prove nothing.
        f.Panel6->hide();
        for (int i = 5; i <= 12; ++i)
            f.ZegarWysTimer();
        QVERIFY(f.Panel6->isVisible());
    }

    void secondInstanceIsRefused() {
        Fixture fx;
        fx.platform.otherInstanceRunning = true;
        // Built without start(), since the refusal happens in the constructor: the message is
        // there and the end is requested before any tick or show.
        fx.form = std::make_unique<TForm1>(fx.session, fx.platform);
        QVERIFY(fx.form->terminateRequested());
        QCOMPARE(fx.platform.messages.size(), 1);
        const MessageRequest &m = fx.platform.messages[0];
        QCOMPARE(m.text, QString::fromUtf8(
                             "Program od przeglądania wyników zawodów QBX jest już uruchomiony"));
        QCOMPARE(m.title, QString("Informacja"));
        QCOMPARE(m.kind, DialogKind::Information);
        QCOMPARE(fx.platform.inhibited, 0);
        QVERIFY(!fx.form->ZegarWys->isActive());
        fx.form.reset();
        // The refused run never got the lock, so its destructor must not release it; a stray
        // release would leave -1 here.
        QCOMPARE(fx.platform.lockHeld, 0);
        QCOMPARE(fx.platform.sleeps, 0);
        QCoreApplication::processEvents(); // the queued quit finds no running loop
    }

    void screenSize_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("passes");
        // The scale is the smaller of (height - 50) / 718 and (width - 51) / 929, at most 1. The
        // width loses one pixel more because its check is strict. For 1280x720 the height decides,
        // 670 / 718. At 748x588 the height gives 538 / 718 = 0.749, below the 0.75 limit, so the
        // check fails and the window opens at 0.75.
        QTest::addColumn<double>("scale"); // the window opens at
        // The main panel at the legible 0.75 is 697 x 539 and needs 50 pixels more.
        QTest::newRow("1024x768") << QSize(1024, 768) << true << 1.0;
        QTest::newRow("980x768") << QSize(980, 768) << true << 1.0;
        QTest::newRow("1280x720, a laptop at 150 %") << QSize(1280, 720) << true << 670.0 / 718;
        QTest::newRow("1024x767") << QSize(1024, 767) << true << 717.0 / 718;
        QTest::newRow("979x1024") << QSize(979, 1024) << true << 928.0 / 929;
        QTest::newRow("748x589") << QSize(748, 589) << true << 697.0 / 929;
        QTest::newRow("748x588") << QSize(748, 588) << false << 0.75;
        QTest::newRow("747x1024") << QSize(747, 1024) << false << 0.75;
    }
    void screenSize() {
        QFETCH(QSize, screen);
        QFETCH(bool, passes);
        QFETCH(double, scale);
        Fixture fx;
        fx.platform.screen = screen;
        // On a screen that is too small the first answer goes to the message about it and the
        // second to the closing question that follows. On the rows that pass neither is asked for,
        // so both stay in the queue.
        fx.platform.answers = {DialogAnswer::Ok, DialogAnswer::No};
        TForm1 &f = fx.start(false);
        // The close is only requested while the window starts; it runs, and asks its question,
        // when the event loop gets a turn.
        QCoreApplication::processEvents(); // the requested close
        QVERIFY2(qAbs(f.scaler()->scale() - scale) < 1e-9,
                 qPrintable(QString::number(f.scaler()->scale())));
        QCOMPARE(f.size(), QSize(qRound(943 * scale), qRound(735 * scale)));
        const QStringList texts = fx.platform.texts();
        if (passes) {
            QVERIFY(texts.isEmpty());
            // The main panel as shown leaves the margin of the check.
            QVERIFY(f.Panel6->height() + 50 <= screen.height());
            QVERIFY(f.Panel6->width() + 50 < screen.width());
            return;
        }
        QCOMPARE(texts.value(0),
                 QString::fromUtf8(
                     "                            Zbyt mała rozdzielczość ekranu        "
                     "\r\n\r\nnależy zwiększyć rozdzielczość ekranu i ponownie uruchomić program"));
        QVERIFY(texts.value(1).contains("Zamykanie programu"));
        // The closing question was answered No, so the window must still be there although the
        // screen was refused.
        QVERIFY(!f.isHidden()); // No lets it run on
    }

    // Resized, the window shows the described layout times the scale.
    void scaledLayout_data() { qbxtest::addScaleRows(); }
    void scaledLayout() {
        QFETCH(double, scale);
        Fixture fx;
        TForm1 &f = fx.start();
        fx.open(fx.write("s.daV", smallClassV()));
        f.resize(qRound(943 * scale), qRound(735 * scale)); // as the user drags its edge
        // The window size is rounded to whole pixels, so the scale found from it can differ from
        // the one asked for by up to half a pixel in 735, about 0.0007. The tolerance covers that.
        QTRY_VERIFY2(qAbs(f.scaler()->scale() - scale) < 0.002,
                     qPrintable(QString::number(f.scaler()->scale())));
        // Positions are in pixels of the 943 x 735 design and relative to the named reference
        // widget, not to the direct parent. Offsets of tab bars and pages in between therefore do
        // not spoil the comparison.
        const struct {
            const char *name;
            QWidget *widget;
            QWidget *reference;
            QRect described;
        } cells[] = {
            {"main panel", f.Panel6, &f, {8, 8, 929, 718}},
            {"list title 0", f.listGrid[0][0], f.Panel14, {22, 168, 62, 26}},
            {"list 3, 2", f.listGrid[3][2], f.Panel14, {275, 246, 195, 26}},
            {"list 15, 5", f.listGrid[15][5], f.Panel14, {723, 558, 156, 26}},
            {"class name", f.Panel26, f.Panel14, {228, 71, 664, 39}},
            {"print button", f.SpeedButton60, f.Panel9, {139, 4, 45, 45}},
            {"heat 2 panel", f.Panel10, f.Panel14, {237, 596, 214, 33}},
            {"group tabs", f.PageControl3, f.Panel14, {10, 115, 882, 34}},
            {"board title", f.Panel25, f.Panel18, {228, 75, 664, 34}},
            {"board 15, 7", f.resultGrid[15][7], f.Panel18, {791, 600, 100, 30}},
            {"mode panel", f.Panel29, f.Panel6, {775, 9, 140, 32}},
        };
        for (const auto &c : cells) {
            const QString mismatch =
                rectMismatch(rectIn(c.widget, c.reference), timesScale(c.described, scale));
            QVERIFY2(mismatch.isEmpty(), qPrintable(QString(c.name) + ": " + mismatch));
        }
        // The tabs, drawn as buttons by a style sheet, keep their height (20 + 2 x 5 padding
        // + 2 x 2 border); the pages below them, where the list's background lies at 17, 52,
        // follow within the rounding of those lengths.
        QVERIFY(qAbs(f.PageControl1->tabBar()->height() - 34 * scale) <= 1.5);
        QVERIFY2(
            rectMismatch(rectIn(f.Panel14, &f), timesScale({17, 52, 902, 656}, scale), 2).isEmpty(),
            qPrintable(
                rectMismatch(rectIn(f.Panel14, &f), timesScale({17, 52, 902, 656}, scale), 2)));
        // The tab pages hold their backgrounds where the tabs leave room.
        QVERIFY(rectMismatch(QRect({}, f.Panel14->size()), timesScale({0, 0, 902, 656}, scale))
                    .isEmpty());
        // Fonts scale with the cells: pixel sizes as given, point sizes through the screen.
        QCOMPARE(f.Panel26->font().pixelSize(), qRound(19 * scale));
        QCOMPARE(f.PageControl3->font().pixelSize(), qRound(19 * scale));
        // Point sizes reach pixels through the screen's resolution: at 96 dots per inch 14 points
        // are 14 x 96 / 72 = 18.7 pixels before scaling. A whole pixel of difference is allowed
        // because the font in use has a whole pixel size.
        const double pointPixels = f.logicalDpiY() / 72.0;
        QVERIFY(qAbs(QFontInfo(f.listGrid[1][1]->font()).pixelSize() - 14 * pointPixels * scale) <=
                1.0);
        QVERIFY(qAbs(QFontInfo(f.resultGrid[0][1]->font()).pixelSize() -
                     10 * pointPixels * scale) <= 1.0);
        // Texts in a style sheet's reach take no font from their parents: scaled all the same.
        QVERIFY(qAbs(QFontInfo(f.Label1->font()).pixelSize() -
                     QFontInfo(QApplication::font()).pixelSize() * scale) <= 1.0);
        // Glyphs and bevels too.
        QCOMPARE(f.SpeedButton60->iconSize(), QSize(qRound(32 * scale), qRound(32 * scale)));
        // The margin comes from bevels of whole pixels, never thinner than one: a scale of 0.75
        // rounds to 1 and gives 2, a scale of 1.5 rounds to 2 and gives 4.
        QCOMPARE(f.Panel26->contentsMargins().left(), 2 * qMax(1, qRound(scale)));
        // Clicks find the cells where they are shown.
        QTest::mouseClick(f.listGrid[3][4], Qt::LeftButton);
        // A selection is kept as 100 times the group plus the slot, so row 3 of group 1 is 103.
        QCOMPARE(fx.session.selectedCompetitor, 103);
        QTest::mouseClick(f.Panel10, Qt::LeftButton);
        QCOMPARE(f.Panel25->caption(), QString("QBX-V3.5 grupa 1  bieg 2"));
    }

    // A window larger than the layout's proportions: the layout as large as fits, centred.
    void resizedAsAWhole_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("screen 1280x1024") << QSize(1280, 1024);
        QTest::newRow("wide and low") << QSize(1200, 600);
    }
    void resizedAsAWhole() {
        QFETCH(QSize, window);
        Fixture fx;
        TForm1 &f = fx.start();
        // The smallest size is the design size times 0.75, rounded: 943 x 0.75 = 707.25 and 735 x
        // 0.75 = 551.25.
        QCOMPARE(f.minimumSize(), QSize(707, 551)); // legible at 0.75
        QCOMPARE(f.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        f.resize(window);
        const double scale = std::min(window.width() / 943.0, window.height() / 735.0);
        QTRY_VERIFY(qAbs(f.scaler()->scale() - scale) < 1e-9);
        // The side that does not limit the scale keeps spare room, split in half on both sides. At
        // 1200x600 the height decides, 600 / 735 = 0.816; the layout is then 770 wide and starts
        // at x = (1200 - 770) / 2 = 215.
        const QPoint offset((window.width() - qRound(943 * scale)) / 2,
                            (window.height() - qRound(735 * scale)) / 2);
        QCOMPARE(f.scaler()->offset(), offset);
        const QString mismatch = rectMismatch(
            rectIn(f.Panel6, &f), timesScale({8, 8, 929, 718}, scale).translated(offset));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Back to the design size: the layout as built.
        f.resize(943, 735);
        // After an enlargement the design size must give back the exact original geometry. This
        // holds only if scaling starts from the design values each time; working from the current
        // ones would let rounding errors add up.
        QTRY_COMPARE(f.scaler()->scale(), 1.0);
        QCOMPARE(f.Panel6->geometry(), QRect(8, 8, 929, 718));
        QCOMPARE(f.listGrid[3][2]->geometry(), QRect(275, 246, 195, 26));
        QCOMPARE(f.Panel26->font().pixelSize(), 19);
        QCOMPARE(f.SpeedButton60->iconSize(), QSize(32, 32));
    }

    // F11: the board alone, full screen, following the heat shown and the live file.
    void fullScreenBoard() {
        Fixture fx;
        TForm1 &f = fx.start();
        // A short quiet period lets a rewritten file be read soon after the write, so the waits
        // further down end quickly.
        f.liveFile().setQuietPeriod(20);
        const QString path = fx.write("live.daV", smallClassV());
        fx.open(path);
        QTest::mouseClick(f.Panel10, Qt::LeftButton);
        QVERIFY(activate(f));
        QTest::keyClick(&f, Qt::Key_F11);
        FullScreenBoard *b = f.fullScreenBoard();
        QVERIFY(b && b->isVisible());
        const QRect screen = b->screen()->geometry();
        QTRY_COMPARE(b->geometry(), screen);
        // The board is laid out on a 902 x 656 area, and the tighter side of the screen decides
        // how far it grows. The cell position below is shifted by the scaler's offset, because the
        // rest of the screen is split around the board.
        const double scale = std::min(screen.width() / 902.0, screen.height() / 656.0);
        QTRY_VERIFY(qAbs(b->scaler()->scale() - scale) < 1e-9);
        const QString mismatch =
            rectMismatch(rectIn(b->panels.grid[1][2], b),
                         timesScale({131, 180, 186, 30}, scale).translated(b->scaler()->offset()));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QCOMPARE(b->panels.title->font().pixelSize(), qRound(19 * scale));
        // Compares the title and all 16 rows, the heading row included, with the board on the tab.
        // It is called after each kind of change, because both boards must follow the same heat
        // and the same file.
        const auto sameAsTheTab = [&f, b] {
            for (int r = 0; r < 16; ++r)
                if (rowTexts(b->panels.grid[r]) != rowTexts(f.resultGrid[r]))
                    return false;
            return b->panels.title->caption() == f.Panel25->caption();
        };
        QCOMPARE(b->panels.title->caption(), QString("QBX-V3.5 grupa 1  bieg 2"));
        QVERIFY(sameAsTheTab());

        f.Panel2Click(f.Panel2); // another heat, chosen on the list
        QCOMPARE(b->panels.title->caption(), QString("QBX-V3.5 grupa 1  bieg 1"));
        QVERIFY(sameAsTheTab());
        gen::GroupTable next = smallClassV();
        // Slot 3 has place 4 - 3 = 1 in heat 1, so the new surname must turn up in row 1 of the
        // full screen board.
        next[1][3].surname.assign("Nowacki"); // placed first in heat 1
        fx.write("live.daV", next);
        QTRY_COMPARE(rowTexts(b->panels.grid[1])[2], QString(" Nowacki"));
        QVERIFY(sameAsTheTab());

        // Escape and F11 typed on the board both close it, and neither may close the main window.
        // The main window is activated again each time, because its F11 shortcut works only while
        // it is the active window.
        QTest::keyClick(b, Qt::Key_Escape);
        QVERIFY(!b->isVisible());
        QVERIFY(activate(f));
        QTest::keyClick(&f, Qt::Key_F11);
        QVERIFY(b->isVisible());
        QTest::keyClick(b, Qt::Key_F11);
        QVERIFY(!b->isVisible());
        QVERIFY(f.isVisible());
        // Closing the program closes the board it shows.
        QVERIFY(activate(f));
        QTest::keyClick(&f, Qt::Key_F11);
        QVERIFY(b->isVisible());
        // No answer is queued, so the question gets the default Yes. The board is a window of its
        // own and would stay on the screen if closing the main window did not close it as well.
        f.close(); // the question is answered Yes
        QVERIFY(!b->isVisible());
    }

    void dataDirectory() {
        Fixture fx;
        fx.start(false);
        QVERIFY(QFileInfo(fx.dir.filePath("DANE")).isDir());
        QCOMPARE(fx.session.dataDir, fx.dir.path() + "/DANE");
        QVERIFY(fx.platform.messages.isEmpty());
        fx.form.reset();

        // A file in the way: the directory cannot be made, the program's own is used.
        Fixture blocked;
        QFile file(blocked.dir.filePath("DANE"));
        // Opening for writing creates an ordinary file under the name the data folder needs, so
        // the folder cannot be made at the next start.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        blocked.start(false);
        QCOMPARE(blocked.platform.texts().value(0),
                 "   BŁĄD W UTWORZENIU KATALOGU   \r\n\r\n   \"   " + blocked.dir.path() +
                     "/DANE   \"");
        QCOMPARE(blocked.platform.messages.value(0).kind, DialogKind::Error);
        QCOMPARE(blocked.session.dataDir, blocked.dir.path());
    }

    void nothingLoadedOnlyOpens() {
        Fixture fx;
        TForm1 &f = fx.start();
        QVERIFY(f.SpeedButton51->isEnabled());
        QVERIFY(!f.SpeedButton59->isEnabled());
        QVERIFY(!f.SpeedButton60->isEnabled());
        for (Panel *p : {f.Panel2, f.Panel10, f.Panel21, f.Panel22, f.Panel36})
            QVERIFY(!p->isVisible());
        QCOMPARE(rowTexts(f.listGrid[0]),
                 QString::fromUtf8("Nr start.|Nazwisko|Imię|Nr licencji|Częstotliwość|Transponder")
                     .split('|'));
        // The empty name makes the dialog return nothing. Such a cancel must raise no message, yet
        // the dialog was asked for and must have been offered the data folder.
        fx.open({}); // cancelled
        QVERIFY(fx.platform.messages.isEmpty());
        QCOMPARE(fx.platform.openDialogDirs.value(0), fx.dir.path() + "/DANE");
    }

    void openOutcomes() {
        Fixture fx;
        TForm1 &f = fx.start();
        const QString good = fx.write("klasa.daV", smallClassV());
        fx.open(good);
        QCOMPARE(f.Panel26->caption(), QString("QBX-V3.5"));
        QCOMPARE(f.windowTitle(), openedFileCaption(good));
        QCOMPARE(fx.session.currentGroup, 1);
        QCOMPARE(fx.session.selectedCompetitor, noCompetitor);
        QCOMPARE(rowTexts(f.listGrid[2]).mid(0, 3), (QStringList{"2", " Kowalski", " Jan"}));
        QVERIFY(f.SpeedButton60->isEnabled());
        QVERIFY(!f.SpeedButton59->isEnabled());
        QVERIFY(!f.SpeedButton51->isDown());

        // Wrong extension: nothing changes.
        QFile::copy(good, fx.dir.filePath("klasa.DAV"));
        fx.open(fx.dir.filePath("klasa.DAV"));
        QCOMPARE(fx.platform.texts().last(),
                 QString::fromUtf8(" Błęd rozszeżenia pliku ") + fx.dir.filePath("klasa.DAV") +
                     QString::fromUtf8("\r\n\r\n Dane z pliku nie są wczytane. "));
        QCOMPARE(fx.platform.messages.last().buttons, DialogButtons::Yes);
        QCOMPARE(f.Panel26->caption(), QString("QBX-V3.5"));
        QCOMPARE(rowTexts(f.listGrid[2])[1], QString(" Kowalski"));

        // A short file: the new mode with empty tables, the caption names the file.
        QFile shortFile(fx.dir.filePath("short.daO"));
        QVERIFY(shortFile.open(QIODevice::WriteOnly));
        // All zeros and shorter than a complete results file, so the read fails after the
        // extension was accepted. The mode therefore already changes to O while the class name and
        // the list become empty.
        shortFile.write(QByteArray(qsizetype(3608) * 111, '\0'));
        shortFile.close();
        fx.open(shortFile.fileName());
        QCOMPARE(fx.platform.texts().last(), "Blad odczytu " + shortFile.fileName());
        QCOMPARE(f.Panel29->caption(), QString("Tryb pracy O"));
        QCOMPARE(f.windowTitle(), openedFileCaption(shortFile.fileName()));
        QCOMPARE(f.Panel26->caption(), QString());
        QCOMPARE(rowTexts(f.listGrid[2])[1], QString());
        QVERIFY(!f.SpeedButton60->isEnabled());
        // The dialog starts in the folder of the last file chosen, here the fixture's folder, and
        // no longer in the data folder offered at first.
        QCOMPARE(fx.platform.openDialogDirs.last(), fx.dir.path()); // the folder of the last file
    }

    void modeLayouts() {
        Fixture fx;
        TForm1 &f = fx.start();
        gen::GroupTable h = emptyTable();
        h[0][0].firstName.assign("QBX-H1");
        // Ten competitors are more than mode H shows: row 8 is the last visible one and row 9 is
        // hidden although its slot is filled.
        for (int s = 1; s <= 10; ++s)
            entrant(h, 1, s, "Zawodnik");
        fx.open(fx.write("h.daH", h));
        QCOMPARE(f.Panel29->caption(), QString("Tryb pracy H"));
        QList<bool> tabs;
        for (int i = 0; i < 7; ++i)
            tabs << f.PageControl3->isTabVisible(i);
        QCOMPARE(tabs, (QList<bool>{true, true, false, false, false, false, false}));
        QVERIFY(f.listGrid[8][0]->isVisible());
        QVERIFY(!f.listGrid[9][0]->isVisible());
        QCOMPARE(f.resultGrid[0][4]->caption(), QString("Punkty"));
        QCOMPARE(f.resultGrid[0][5]->caption(), QString("Okr./Kar."));
        QCOMPARE(f.resultGrid[0][7]->caption(), QString::fromUtf8("Czas najl.okrąż."));
        f.SpeedButton27Click(); // the Polish set writes column 5 whatever the mode
        QCOMPARE(f.resultGrid[0][5]->caption(), QString("Karne"));

        // The same table is opened as mode O and then as mode V, so the differences come from the
        // mode alone: the final shows 10 rows in O and 12 in V, while a qualifying group in V
        // shows 15.
        gen::GroupTable o = emptyTable();
        for (int s = 1; s <= 15; ++s)
            entrant(o, 0, s, "Zawodnik");
        fx.open(fx.write("o.daO", o));
        QVERIFY(f.PageControl3->isTabVisible(6));
        QCOMPARE(f.resultGrid[0][4]->caption(), QString::fromUtf8("Ilość okrążeń"));
        QCOMPARE(f.resultGrid[0][5]->caption(), QString("Karne"));
        QCOMPARE(f.resultGrid[0][7]->caption(), QString::fromUtf8("Czas dojazdów"));
        f.setActiveGroupTab(0);
        // The change handler is called outright so that the group is filled in again even when the
        // tab set above was already the current one and Qt sends no signal.
        f.PageControl3Change();
        QVERIFY(f.listGrid[10][0]->isVisible());
        QVERIFY(!f.listGrid[11][0]->isVisible());
        QCOMPARE(f.listGrid[11][1]->caption(), QString(" Zawodnik")); // written, not shown

        fx.open(fx.write("v.daV", o));
        f.setActiveGroupTab(0);
        f.PageControl3Change();
        QVERIFY(f.listGrid[12][0]->isVisible());
        QVERIFY(!f.listGrid[13][0]->isVisible());
        f.setActiveGroupTab(1);
        f.PageControl3Change();
        QVERIFY(f.listGrid[15][0]->isVisible());
    }

    void selectionAcrossGroupTabs() {
        Fixture fx;
        TForm1 &f = fx.start();
        gen::GroupTable t = smallClassV();
        entrant(t, 2, 1, "Blank").status[0] = -1600; // too low to react to a click
        fx.open(fx.write("sel.daV", t));
        f.setActiveGroupTab(2);
        f.PageControl3Change();
        QTest::mouseClick(f.listGrid[1][3], Qt::LeftButton);
        QCOMPARE(fx.session.selectedCompetitor, noCompetitor);
        QTest::mouseClick(f.listGrid[2][3], Qt::LeftButton); // an empty row
        QCOMPARE(fx.session.selectedCompetitor, noCompetitor);
        QTest::mouseClick(f.listGrid[3][4], Qt::LeftButton);
        QCOMPARE(fx.session.selectedCompetitor, 203);
        // The mark covers the whole row, so each cell is checked and not only the one that was
        // clicked.
        for (Panel *p : f.listGrid[3])
            QCOMPARE(p->colour(), selectedRowColour);
        QVERIFY(f.SpeedButton59->isEnabled());

        f.PageControl3->setCurrentIndex(1); // through the tab's own handler
        // The selection 203 is kept while group 1 is shown, but no row there may be marked: row 3
        // is also slot 3 and must not be mistaken for it. The detail button is off until the tab
        // of group 2 comes back.
        QCOMPARE(fx.session.currentGroup, 1);
        QCOMPARE(f.listGrid[3][2]->colour(), listRowColour);
        QVERIFY(!f.SpeedButton59->isEnabled());
        f.PageControl3->setCurrentIndex(2);
        QCOMPARE(f.listGrid[3][2]->colour(), selectedRowColour);
        QVERIFY(f.SpeedButton59->isEnabled());

        // The detail window: the main tabs wait until it is closed.
        f.SpeedButton59->click();
        TZawodnikEdycja &detail = *f.detailWindow;
        QVERIFY(detail.isVisible());
        QCOMPARE(detail.detailCells[1][1]->caption(), QString(" Zielinski"));
        QCOMPARE(detail.detailCells[1][0]->caption(), QString(" Nazwisko "));
        QVERIFY(!f.PageControl1->isEnabled());
        // The buttons' own states, beneath the disabled page control.
        QVERIFY(f.SpeedButton59->isDown() && f.SpeedButton59->isEnabledTo(f.PageControl1));
        QVERIFY(!f.SpeedButton51->isEnabledTo(f.PageControl1));
        QVERIFY(!f.SpeedButton60->isEnabledTo(f.PageControl1));
        detail.SpeedButton10->click();
        QVERIFY(!detail.isVisible());
        QVERIFY(f.PageControl1->isEnabled());
        QVERIFY(!f.SpeedButton59->isDown());
        QVERIFY(f.SpeedButton51->isEnabled() && f.SpeedButton60->isEnabled());
    }

    void heatPanelsAndBoard() {
        Fixture fx;
        TForm1 &f = fx.start();
        fx.open(fx.write("board.daV", smallClassV()));
        QVERIFY(f.Panel2->isVisible() && f.Panel10->isVisible() && !f.Panel21->isVisible());
        QCOMPARE(f.Panel10->caption(), QString::fromUtf8("Bieg nr 2 zamknięty"));
        QTest::mouseClick(f.Panel10, Qt::LeftButton);
        QCOMPARE(f.activeMainTabTag(), 2);
        QCOMPARE(f.Panel25->caption(), QString("QBX-V3.5 grupa 1  bieg 2"));
        // Slot 1 holds place 1 in heat 2 and so fills row 1: place, start number, names, 20 laps
        // less 1 penalty = 19, the penalty, 301 seconds as 5:01,00 and the run-in of 5 seconds.
        QCOMPARE(rowTexts(f.resultGrid[1]),
                 (QStringList{"1", "1", " Nowak", " Jan", "19", "1", "5:01,00 ", "5,00 "}));
        QCOMPARE(rowTexts(f.resultGrid[3])[2], QString::fromUtf8(" Wiśniewski"));
        // Three competitors have a place, so the rows after them are filled with single spaces,
        // not with empty texts.
        QCOMPARE(rowTexts(f.resultGrid[4]), QStringList(8, " "));

        // Selecting the tab by its own button clears the board.
        f.PageControl1->setCurrentIndex(1);
        f.PageControl1->setCurrentIndex(0);
        QCOMPARE(rowTexts(f.resultGrid[1]), QStringList(8, " "));
        QCOMPARE(f.Panel25->caption(), QString(" "));
    }

    // The lap chart of the heat on the board, by its button or Ctrl+L: the heat's title, its
    // charts and every competitor's statistics; a reload shows the new version; no heat on
    // the board, no chart.
    void heatAnalysisFromTheBoard() {
        Fixture fx;
        TForm1 &f = fx.start();
        f.liveFile().setQuietPeriod(20);
        // A simulated class is needed because the hand-made tables have no lap times, and without
        // those there would be no chart and no statistics to compare.
        gen::GroupTable table = gen::simulateClass(ModeV, 2026);
        const QString path = fx.write("sim.daV", table);
        fx.open(path);
        QVERIFY(!f.analysisButton->isEnabled());
        QTest::mouseClick(f.Panel2, Qt::LeftButton); // heat 1 of group 1
        QVERIFY(f.analysisButton->isEnabled() && f.analysisButton->isVisible());
        QVERIFY(activate(f));
        QTest::keySequence(&f, QKeySequence(Qt::CTRL | Qt::Key_L));
        HeatAnalysisWindow *a = f.analysisWindow();
        QVERIFY(a && a->isVisible());
        QCOMPARE(a->group(), 1);
        QCOMPARE(a->heat(), 0);
        const ClassData &shown = *fx.session.loadedClass;
        QCOMPARE(a->title->text(), analysisTitle(shown, 1, 0, Language::Polish));
        const std::vector<QStringList> rows = analysisTableRows(shown, 1, 0, Language::Polish);
        QVERIFY(rows.size() > 4);
        // Entry 0 of the rows holds the column headings, so the tree has one item fewer and row r
        // stands at item r - 1.
        QCOMPARE(a->statsTable->topLevelItemCount(), int(rows.size()) - 1);
        for (int r = 1; r < int(rows.size()); ++r)
            for (int k = 0; k < rows[r].size(); ++k)
                QCOMPARE(a->statsTable->topLevelItem(r - 1)->text(k), rows[r][k]);
        QVERIFY(a->positionChart->hasDraw() && a->gapChart->hasDraw());
        QSignalSpy print(a, &HeatAnalysisWindow::printRequested);
        a->printButton->click();
        QCOMPARE(print.count(), 1);
        // The signal carries the group and the heat counted from zero, so heat 1 arrives as 0, the
        // same form that heat() returns.
        QCOMPARE(print.at(0).at(0).toInt(), 1);
        QCOMPARE(print.at(0).at(1).toInt(), 0);

        // The timing program adds a lap to the first competitor with laps.
        const int slot = competitorsWithLaps(shown, 1, 0).front();
        CompetitorRecord &r = table[1][slot];
        // Index 0 holds the start of the first lap, so after n laps the last crossing stands at
        // index n and a new one goes to n + 1. The count is raised only afterwards, because both
        // indexes are worked out from the old value.
        r.lapTime[r.laps[0] + 1] = r.lapTime[r.laps[0]] + seconds(30);
        ++r.laps[0];
        // Read before the file is written, since the reload fills the table anew. Column 3 is the
        // lap count, which must then be greater by exactly one.
        const QString before = a->statsTable->topLevelItem(0)->text(3);
        fx.write("sim.daV", table);
        QTRY_COMPARE(a->statsTable->topLevelItem(0)->text(3), QString::number(before.toInt() + 1));
        QVERIFY(a->isVisible());

        // A board without a heat: the button and the key do nothing.
        a->close();
        f.PageControl1->setCurrentIndex(1);
        f.PageControl1->setCurrentIndex(0);
        QVERIFY(!f.analysisButton->isEnabled());
        QVERIFY(activate(f));
        QTest::keySequence(&f, QKeySequence(Qt::CTRL | Qt::Key_L));
        QVERIFY(!a->isVisible());
    }

    // Live results: the open file rewritten by the timing program.
    void reloadKeepsWhatIsShown_data() {
        QTest::addColumn<bool>("renamedOver");
        QTest::newRow("rewritten in place") << false;
        QTest::newRow("new file renamed over it") << true;
    }
    void reloadKeepsWhatIsShown() {
        QFETCH(bool, renamedOver);
        Fixture fx;
        TForm1 &f = fx.start();
        f.liveFile().setQuietPeriod(20);
        const QString path = fx.write("live.daV", smallClassV());
        fx.open(path);
        QTest::mouseClick(f.listGrid[2][1], Qt::LeftButton);
        QCOMPARE(fx.session.selectedCompetitor, 102);
        QTest::mouseClick(f.Panel10, Qt::LeftButton); // heat 2 on the board
        QVERIFY(f.liveStatusText().startsWith("Odczyt "));

        gen::GroupTable next = smallClassV();
        next[1][1].surname.assign("Nowacki");
        next[1][1].laps[1] = 30;
        if (renamedOver) {
            fx.write("live.tmp", next);
            // QFile::rename does not replace an existing file, so the old one is removed first.
            // For a moment there is no file at all, and the one that follows is a different file
            // under the same name; the watch has to survive both.
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(fx.dir.filePath("live.tmp"), path));
        } else {
            fx.write("live.daV", next);
        }
        QTRY_COMPARE(rowTexts(f.resultGrid[1])[2], QString(" Nowacki"));
        // The board works the count out from laps and penalties, 30 - 1 = 29. The status in the
        // table still says 19, so a board reading that field would fail here.
        QCOMPARE(rowTexts(f.resultGrid[1])[4], QString("29"));
        QCOMPARE(f.Panel25->caption(), QString("QBX-V3.5 grupa 1  bieg 2"));
        QCOMPARE(f.activeMainTabTag(), 2);
        QCOMPARE(fx.session.currentGroup, 1);
        QCOMPARE(fx.session.selectedCompetitor, 102);
        QCOMPARE(f.listGrid[1][1]->caption(), QString(" Nowacki"));
        // The mark is checked by comparing colours: the clicked cell matches its row, and row 2
        // differs from row 1. After the reload the selection must be drawn again as well as kept
        // in the session.
        QCOMPARE(f.listGrid[2][1]->colour(), f.listGrid[2][0]->colour()); // still marked
        QVERIFY(f.listGrid[2][1]->colour() != f.listGrid[1][1]->colour());
        QVERIFY(f.liveStatusText().startsWith("Odczyt "));
    }

    // A file named with bytes that are not UTF-8, as the command line and a hand-over give
    // it, opens, and its next version is shown as of any other file.
    void fileNamedWithBytesThatAreNotUtf8() {
        Fixture fx;
        TForm1 &f = fx.start();
        // The bytes 0xff and 0xfe never occur in UTF-8, so this name cannot pass through an
        // ordinary QString conversion and back. The file is put in place with the system's rename
        // on the raw bytes.
        const QByteArray bytes = QFile::encodeName(fx.dir.path()) + "/wyniki\xff\xfe.daV";
        const auto place = [&](const gen::GroupTable &t) {
            const QString staged = fx.write("staged.tmp", t);
            return ::rename(QFile::encodeName(staged).constData(), bytes.constData()) == 0;
        };
        QVERIFY(place(smallClassV()));
        // The name given to the window must lead back to the same bytes. If it did not, the first
        // opening would fail, or the watch would look at a file that does not exist.
        const QString name = fileNameFromBytes(bytes);
        f.openFromOutside(name);
        QCOMPARE(f.Panel26->caption(), QString("QBX-V3.5"));
        QCOMPARE(fx.session.loadedClass->path, name);

        gen::GroupTable other = smallClassV();
        other[0][0].firstName.assign("QBX-V7.5");
        QVERIFY(place(other));
        // The quiet period is left at its default in this test, so the wait is given 5 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(f.Panel26->caption(), QString("QBX-V7.5"), 5000);
        fx.open(name); // through the open command as well
        QCOMPARE(f.Panel26->caption(), QString("QBX-V7.5"));
        // Removed by its raw bytes, the way it was made, and not left to the temporary folder,
        // whose clean-up works with QString names.
        QVERIFY(::unlink(bytes.constData()) == 0);
    }

    void fileFromOutside() {
        Fixture fx;
        TForm1 &f = fx.start();
        fx.open(fx.write("first.daV", smallClassV()));
        QTest::mouseClick(f.Panel10, Qt::LeftButton); // the board of the first class
        gen::GroupTable other = smallClassV();
        other[0][0].firstName.assign("QBX-V7.5");
        const QString second = fx.write("second.daV", other);
        f.SpeedButton60->click(); // the print window is open: the file waits
        // While the print window is open the file is only remembered: the class on the screen
        // stays, so a report cannot change under the user. Closing the print window then opens it
        // at once, without waiting for the event loop.
        f.openFromOutside(second);
        QCOMPARE(f.Panel26->caption(), QString("QBX-V3.5"));
        fx.printWindow->close();
        QCOMPARE(f.Panel26->caption(), QString("QBX-V7.5"));
        QCOMPARE(f.activeMainTabTag(), 3); // on the list, as after the open command
        QCOMPARE(fx.session.loadedClass->path, second);
    }

    void anotherClassIsShownAsByAnOpen() {
        Fixture fx;
        TForm1 &f = fx.start();
        f.liveFile().setQuietPeriod(20);
        const QString path = fx.write("live.daV", smallClassV());
        fx.open(path);
        QTest::mouseClick(f.listGrid[2][1], Qt::LeftButton);
        gen::GroupTable other = smallClassV();
        other[0][0].firstName.assign("QBX-V7.5");
        fx.write("live.daV", other);
        // The class name decides how a new version is taken: the same name keeps selection and
        // board, another name counts as another class, so the selection made above is dropped.
        QTRY_COMPARE(f.Panel26->caption(), QString("QBX-V7.5"));
        QCOMPARE(fx.session.selectedCompetitor, noCompetitor);
        QCOMPARE(fx.session.currentGroup, 1);
    }

    void reloadWaitsForThePrintWindow() {
        Fixture fx;
        TForm1 &f = fx.start();
        f.liveFile().setQuietPeriod(20);
        const QString path = fx.write("live.daV", smallClassV());
        fx.open(path);
        // Holding on to the loaded class lets the test compare identity later: the session must
        // still refer to this very object while the print window is open.
        const auto before = fx.session.loadedClass;
        f.SpeedButton60->click();
        QVERIFY(fx.printWindow->isVisible());
        gen::GroupTable next = smallClassV();
        next[1][1].surname.assign("Nowacki");
        fx.write("live.daV", next);
        // Connecting after the write loses nothing, because the file watch reports through the
        // event loop and that first runs again inside wait().
        QSignalSpy loaded(&f.liveFile(), &LiveFile::loaded);
        QVERIFY(loaded.wait(3000));
        // Read, but the print window keeps printing the version it offered.
        QCOMPARE(fx.session.loadedClass, before);
        QCOMPARE(f.listGrid[1][1]->caption(), QString(" Nowak"));
        fx.printWindow->close();
        QCOMPARE(f.listGrid[1][1]->caption(), QString(" Nowacki"));
    }

    void missingFileKeepsTheData() {
        Fixture fx;
        TForm1 &f = fx.start();
        f.liveFile().setQuietPeriod(20);
        f.liveFile().setPollInterval(50);
        const QString path = fx.write("live.daV", smallClassV());
        fx.open(path);
        // The count before the trouble starts; the checks at the end must find the same number,
        // since a live file going missing or being cut short is told only in the status line.
        const int dialogs = int(fx.platform.messages.size());
        QVERIFY(QFile::remove(path));
        QTRY_VERIFY(
            f.liveStatusText().startsWith(QString::fromUtf8("Brak pliku – dane z odczytu ")));
        QCOMPARE(f.listGrid[1][1]->caption(), QString(" Nowak"));
        // A short file is not shown either.
        QFile shortFile(path);
        QVERIFY(shortFile.open(QIODevice::WriteOnly));
        // A thousand bytes are too few for a results file, as when the timing program has only
        // begun to write. The data read last has to stay on the screen.
        shortFile.write(QByteArray(1000, 'x'));
        shortFile.close();
        QTRY_VERIFY(f.liveStatusText().startsWith("Plik niekompletny"));
        QCOMPARE(f.listGrid[1][1]->caption(), QString(" Nowak"));
        gen::GroupTable next = smallClassV();
        next[1][1].surname.assign("Nowacki");
        fx.write("live.daV", next);
        QTRY_COMPARE(f.listGrid[1][1]->caption(), QString(" Nowacki"));
        QVERIFY(f.liveStatusText().startsWith("Odczyt "));
        QCOMPARE(int(fx.platform.messages.size()), dialogs); // never a dialog for it
    }

    void liveToggleAndReadAgain() {
        Fixture fx;
        TForm1 &f = fx.start();
        f.liveFile().setQuietPeriod(20);
        const QString path = fx.write("live.daV", smallClassV());
        fx.open(path);
        f.setLiveUpdates(false);
        QVERIFY(f.liveStatusText().endsWith(QString::fromUtf8("aktualizacja wyłączona")));
        gen::GroupTable next = smallClassV();
        next[1][1].surname.assign("Nowacki");
        fx.write("live.daV", next);
        // Ten times the quiet period: had the switch not worked, the new version would have been
        // shown by now.
        QTest::qWait(200);
        QCOMPARE(f.listGrid[1][1]->caption(), QString(" Nowak"));
        f.activateWindow(); // a shortcut needs an active window
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(&f, Qt::Key_F5);
        // Compared without waiting, because F5 reads the file at once, even with live updates off.
        QCOMPARE(f.listGrid[1][1]->caption(), QString(" Nowacki"));
        next[1][1].surname.assign("Nowicki");
        fx.write("live.daV", next);
        f.setLiveUpdates(true); // changed meanwhile: read once it is quiet
        QTRY_COMPARE(f.listGrid[1][1]->caption(), QString(" Nowicki"));
        QVERIFY(f.liveStatusText().endsWith(QString::fromUtf8("aktualizacja na żywo")));
    }

    // The switch keeps the site's folder current on every open and reload; without a folder
    // chosen it stays off.
    void siteKeptCurrent() {
        Fixture fx;
        TForm1 &f = fx.start();
        f.liveFile().setQuietPeriod(20);
        const QString path = fx.write("live.daV", smallClassV());
        fx.open(path);
        const QString site = fx.dir.filePath("site");
        // A page that is missing or cannot be opened gives an empty text, so a contains() check on
        // it fails and nothing needs to ask first whether the file exists.
        const auto page = [&](const QString &name) {
            QFile file(QDir(site).filePath(name));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // The box is looked up by its label among the window's children. The pointer stays null
        // when the label is not found, which the QVERIFY below catches before it is used.
        QCheckBox *siteToggle = nullptr;
        for (QCheckBox *box : f.findChildren<QCheckBox *>())
            if (box->text() == QString::fromUtf8("Strona WWW aktualna przy każdym odczycie"))
                siteToggle = box;
        QVERIFY(siteToggle);
        siteToggle->click(); // the folder dialog is cancelled
        QCOMPARE(fx.platform.folders.requests.size(), 1);
        // A cancelled folder dialog must put the box back by itself; it may not stay ticked while
        // nothing is written.
        QVERIFY(!siteToggle->isChecked() && !f.siteKeptCurrent());
        QVERIFY(!QFile::exists(site));

        fx.platform.folders.folders = {site};
        siteToggle->click();
        QVERIFY(siteToggle->isChecked() && f.siteKeptCurrent());
        QVERIFY2(page("group-1.html").contains("Nowak"), qPrintable(page("group-1.html")));
        QVERIFY(page("index.html").contains("<meta http-equiv=\"refresh\" content=\"30\">"));
        gen::GroupTable next = smallClassV();
        next[1][1].surname.assign("Nowacki");
        fx.write("live.daV", next);
        QTRY_VERIFY(page("group-1.html").contains("Nowacki"));
        QCOMPARE(fx.platform.folders.requests.size(), 2); // the folder is asked for once
        f.setSiteKeptCurrent(false);
        QVERIFY(!siteToggle->isChecked());
        next[1][1].surname.assign("Nowicki");
        fx.write("live.daV", next);
        // Waiting for the list proves that the reload has taken place, and only then does the
        // unchanged page mean something: the site still has the earlier surname because the switch
        // is off.
        QTRY_COMPARE(f.listGrid[1][1]->caption(), QString(" Nowicki"));
        QVERIFY(page("group-1.html").contains("Nowacki"));
        // On again: the folder of this run, written at once.
        siteToggle->click();
        QCOMPARE(fx.platform.folders.requests.size(), 2);
        QVERIFY(page("group-1.html").contains("Nowicki"));
    }

    void boardFillRules() {
        // Group 3 gives one case for each place: place 1 has a negative lap count, place 2 is held
        // twice, place 3 has a status of -2000 and place 4 is disqualified. Group 4 has
        // competitors but no places.
        Fixture fx;
        TForm1 &f = fx.start();
        gen::GroupTable t = emptyTable();
        t[0][0].firstName.assign("QBX-X");
        t[3][0].heatProgress = 8;
        CompetitorRecord &a = entrant(t, 3, 1, "Pierwszy");
        a.place[0] = 2;
        CompetitorRecord &b = entrant(t, 3, 2, "Drugi");
        b.place[0] = 2; // the same place: the higher slot is shown
        CompetitorRecord &c = entrant(t, 3, 3, "Dyskwalifikowany");
        c.status[0] = -1000;
        c.place[0] = 4;
        CompetitorRecord &d = entrant(t, 3, 4, "Bezwyniku");
        d.status[0] = -1400;
        d.laps[0] = -3;
        d.penalties[0] = 2;
        d.place[0] = 1;
        CompetitorRecord &e = entrant(t, 3, 5, "Pusty");
        e.status[0] = -2000;
        e.place[0] = 3;
        t[4][0].heatProgress = 8;
        entrant(t, 4, 2, "Bezmiejsca");
        entrant(t, 4, 5, "Piaty");
        fx.open(fx.write("rules.daV", t));

        f.setActiveGroupTab(3);
        f.PageControl3Change();
        QTest::mouseClick(f.Panel2, Qt::LeftButton);
        // A status of -1400 leaves the place blank but still shows the competitor. The -3 laps
        // appear as 0, never as a negative count, with the 2 penalties written after the stroke.
        QCOMPARE(rowTexts(f.resultGrid[1]),
                 (QStringList{" ", "4", " Bezwyniku", " Jan", "0", "0/2", " ", " "}));
        QCOMPARE(rowTexts(f.resultGrid[2])[2], QString(" Drugi"));
        // Place 3 belongs to the competitor with status -2000, who is not shown; the row stays
        // blank and place 4 does not move up into it.
        QCOMPARE(rowTexts(f.resultGrid[3]), QStringList(8, " "));
        QCOMPARE(rowTexts(f.resultGrid[4]),
                 (QStringList{" ", "3", " Dyskwalifikowany", " Jan", "dyskwal", " ", " ", " "}));

        // No competitor placed: the board lists the group by slot.
        f.setActiveMainTab(3);
        f.setActiveGroupTab(4);
        f.PageControl3Change();
        QTest::mouseClick(f.Panel2, Qt::LeftButton);
        // Without places the slot is the row: slots 2 and 5 fill rows 2 and 5, with blank rows
        // between them, and the place column stays empty.
        QCOMPARE(rowTexts(f.resultGrid[2]),
                 (QStringList{" ", "2", " Bezmiejsca", " Jan", " ", " ", " ", " "}));
        QCOMPARE(rowTexts(f.resultGrid[5])[2], QString(" Piaty"));
        QCOMPARE(rowTexts(f.resultGrid[1]), QStringList(8, " "));
    }

    void modeHFinalBoard() {
        Fixture fx;
        TForm1 &f = fx.start();
        gen::GroupTable t = emptyTable();
        t[0][0].firstName.assign("QBX-H1");
        t[0][0].heatProgress = 8;
        CompetitorRecord &a = entrant(t, 0, 1, "Punktowy");
        // The two bytes are used separately: the low one, 1, chooses the board row, and the high
        // one, 2, is the number shown in the first column.
        a.place[0] = 0x0201;
        a.lapTime[98] = seconds(1.234);
        a.lapTime[97] = seconds(0.002);
        // Crossings at 1, 31 and 60 seconds make laps of 30 and 29 seconds, so the best lap shown
        // is 29,00. Entry 98 holds no crossing here: its 1.234 seconds appear as the figure 1234.
        a.lapTime[0] = seconds(1);
        a.lapTime[1] = seconds(31);
        a.lapTime[2] = seconds(60);
        a.laps[0] = 2;
        entrant(t, 1, 1, "Kwalifikacja");
        fx.open(fx.write("final.daH", t));
        f.setActiveGroupTab(0);
        f.PageControl3Change();
        QVERIFY(f.Panel36->isVisible());
        QCOMPARE(f.Panel36->caption(), QString::fromUtf8("Bieg FINAŁ WYNIKI "));
        QTest::mouseClick(f.Panel36, Qt::LeftButton);
        QCOMPARE(f.Panel25->caption(), QString::fromUtf8("QBX-H1 grupa finałowa  FINAŁ "));
        // In this final the cell in column 5 and the heading of column 7 are hidden, yet the text
        // of cell 7 is still written and is checked below.
        QVERIFY(!f.resultGrid[1][5]->isVisible() && !f.resultGrid[0][7]->isVisible());
        QCOMPARE(rowTexts(f.resultGrid[1]).mid(0, 5),
                 (QStringList{"2", "1", " Punktowy", " Jan", "1234 d"}));
        QCOMPARE(rowTexts(f.resultGrid[1])[7], QString("    29,00 "));
    }

    void printWindowOpensAndGivesBack() {
        Fixture fx;
        fx.platform.answers = {};
        // The sample configuration is replaced before start(), because start-up step 3 reads it
        // and the print window takes its size choice from there.
        QFile::remove(fx.dir.filePath("konfig.da0"));
        gen::ConfigTable config = gen::sampleConfig(printSizeSmall);
        gen::writeFile(fx.dir.filePath("konfig.da0"), gen::encodeConfig(config));
        TForm1 &f = fx.start();
        QVERIFY(fx.printWindow->RadioButton2->isChecked()); // the configuration's size
        QCOMPARE(fx.printWindow->SpeedButton0->text(), QString::fromUtf8("Drukuj liste startową"));
        fx.open(fx.write("p.daV", smallClassV()));
        f.SpeedButton60->click();
        QVERIFY(fx.printWindow->isVisible());
        QVERIFY(!f.isEnabled());
        QCOMPARE(fx.printWindow->Panel1->caption(), QString("V3.5   grupa 1"));
        // The print window blocks the main window while it is open, and its own button has to undo
        // that: the main window is enabled and the print button is released again.
        fx.printWindow->SpeedButton15->click();
        QVERIFY(!fx.printWindow->isVisible());
        QVERIFY(f.isEnabled());
        QVERIFY(!f.SpeedButton60->isDown() && f.SpeedButton60->isEnabled());
    }

    // Start list, heat results and a lap sheet, each into its own PDF beside the results
    // file; the lap sheet's questions are asked in front of the detail window.
    void reportsGoToTheirOwnFiles() {
        Fixture fx;
        TForm1 &f = fx.start();
        gen::GroupTable t = smallClassV();
        t[1][0].heatProgress = 8;
        const QString file = fx.write("l.daV", t);
        fx.open(file);
        fx.printers.acceptSuggestion = true;
        f.SpeedButton60->click();
        fx.printWindow->SpeedButton0->click();
        // The print window is opened anew for the second report, since printing one closes it. The
        // main window being enabled afterwards, with no explicit close, confirms this.
        f.SpeedButton60->click();
        fx.printWindow->heatButtons[0]->click();
        QVERIFY(f.isEnabled());

        QTest::mouseClick(f.listGrid[1][1], Qt::LeftButton);
        f.SpeedButton59->click();
        TZawodnikEdycja &d = *f.detailWindow;
        d.SpeedButton9->click();
        d.heatButtons[0]->click();
        const auto before = fx.platform.messages.size();
        // Both the message about the missing printer and the save dialog must name the detail
        // window as their owner; with the main window instead they could open behind the window
        // the user is working in.
        d.SpeedButton19->click(); // no printer here: the print window offers a PDF
        QCOMPARE(fx.platform.messages.size(), before + 1);
        QCOMPARE(fx.platform.messages.last().text, noPrinterText());
        QCOMPARE(fx.platform.messages.last().owner, &d);
        QCOMPARE(fx.printers.parents.last(), &d);
        QVERIFY(d.isVisible());
        d.SpeedButton10->click();

        const int startNo = t[1][1].startNo;
        const QString folder = QFileInfo(file).absolutePath() + '/';
        const QStringList expected{
            folder + "V3.5_lista_startowa_grupa1.pdf", folder + "V3.5_grupa1_bieg1.pdf",
            folder + QString("V3.5_okrazenia_grupa1_nr%1_bieg1.pdf").arg(startNo)};
        // The order counts as well as the names: notices are added as the files are saved, so
        // start list, heat and lap sheet must come in the order they were printed.
        QCOMPARE(fx.printers.notices, expected);
        for (const QString &pdf : expected) {
            QFile saved(pdf);
            // Every PDF begins with these five characters, so the file has real content and was
            // not just announced.
            QVERIFY(saved.open(QIODevice::ReadOnly) && saved.read(5) == "%PDF-");
        }
    }

    void waitingHeatPanelDoesNothing() {
        Fixture fx;
        TForm1 &f = fx.start();
        gen::GroupTable t = smallClassV();
        fx.open(fx.write("w.daV", t));
        // Lime is the colour of a heat that still waits for its start. Setting it by hand
        // suffices, as the panel's colour decides whether a click opens the heat; with the colour
        // it had, this one would open.
        f.Panel10->setColour(colourLime);
        QTest::mouseClick(f.Panel10, Qt::LeftButton);
        QCOMPARE(f.activeMainTabTag(), 3);
    }
    // Keys typed on the main window, each as the click it stands for.
    void keyboard_data() {
        QTest::addColumn<QString>("file"); // small, final or none
        QTest::addColumn<int>("groupTab");
        QTest::addColumn<int>("mainTab");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("tabAfter");
        QTest::addColumn<QString>("board");
        QTest::addColumn<QString>("opened"); // detail, print, dialog or nothing

        const int none = noCompetitor;
        const QString b2 = "QBX-V3.5 grupa 1  bieg 2";
        // Selections read as 100 times the group plus the slot: 101 is the first competitor of
        // group 1 and 103 the last, while group 2 has only slot 3 and so gives 203.
        QTest::newRow("down selects the first") << "small" << 1 << 3 << "Down" << 101 << 3 << ""
                                                << "nothing";
        QTest::newRow("up selects the last") << "small" << 1 << 3 << "Up" << 103 << 3 << ""
                                             << "nothing";
        QTest::newRow("down stops at the last")
            << "small" << 1 << 3 << "Down Down Down Down" << 103 << 3 << ""
            << "nothing";
        QTest::newRow("up stops at the first")
            << "small" << 1 << 3 << "Down Up Up" << 101 << 3 << ""
            << "nothing";
        QTest::newRow("empty rows are passed over") << "small" << 2 << 3 << "Down" << 203 << 3 << ""
                                                    << "nothing";
        // Selecting, opening, heat and print keys belong to the list tab. With the board in front
        // the whole series must change nothing.
        QTest::newRow("no keys on another tab")
            << "small" << 1 << 2 << "Down Return 2 Ctrl+P" << none << 2 << ""
            << "nothing";
        QTest::newRow("enter opens the selected")
            << "small" << 1 << 3 << "Down Down Return" << 102 << 3 << ""
            << "detail";
        QTest::newRow("keypad enter") << "small" << 1 << 3 << "Down Enter" << 101 << 3 << ""
                                      << "detail";
        QTest::newRow("enter without a selection")
            << "small" << 1 << 3 << "Return" << none << 3 << ""
            << "nothing";
        QTest::newRow("heat 2") << "small" << 1 << 3 << "2" << none << 2 << b2 << "nothing";
        // The keys act only through panels that are visible: the small class shows heats 1 and 2,
        // and a qualifying group has no final panel.
        QTest::newRow("heat 3 not shown") << "small" << 1 << 3 << "3" << none << 3 << ""
                                          << "nothing";
        QTest::newRow("no final panel in a group") << "small" << 1 << 3 << "F 0" << none << 3 << ""
                                                   << "nothing";
        QTest::newRow("final by F") << "final" << 0 << 3 << "F" << none << 2 << "QBX-F1 finał "
                                    << "nothing";
        QTest::newRow("final by 0") << "final" << 0 << 3 << "0" << none << 2 << "QBX-F1 finał "
                                    << "nothing";
        QTest::newRow("ctrl+p prints") << "small" << 1 << 3 << "Ctrl+P" << none << 3 << ""
                                       << "print";
        QTest::newRow("ctrl+p with nothing loaded")
            << "none" << 1 << 3 << "Ctrl+P Down Return" << none << 3 << ""
            << "nothing";
        QTest::newRow("ctrl+o opens") << "none" << 1 << 3 << "Ctrl+O" << none << 3 << ""
                                      << "dialog";
    }
    void keyboard() {
        QFETCH(QString, file);
        QFETCH(int, groupTab);
        QFETCH(int, mainTab);
        QFETCH(QString, keys);
        Fixture fx;
        TForm1 &f = fx.start();
        if (file != "none")
            fx.open(fx.write("k.daV", file == "final" ? finalClassV() : smallClassV()));
        // Opening the test's own file has already asked for a dialog, so the count is taken here
        // and only the difference is compared at the end.
        const auto dialogs = fx.platform.openDialogDirs.size();
        f.PageControl3->setCurrentIndex(groupTab);
        // Index and tag differ: index 1 is the list with tag 3, index 0 the board with tag 2.
        // activeMainTabTag() returns the tag.
        f.PageControl1->setCurrentIndex(mainTab == 3 ? 1 : 0);
        QVERIFY(activate(f));
        for (const QString &k : keys.split(' '))
            QTest::keySequence(&f, QKeySequence::fromString(k));

        QTEST(fx.session.selectedCompetitor, "selected");
        QTEST(f.activeMainTabTag(), "tabAfter");
        QFETCH(QString, board);
        if (!board.isEmpty())
            QVERIFY2(f.Panel25->caption().startsWith(board), qPrintable(f.Panel25->caption()));
        // For every row, marked and selected have to agree, so the loop also finds a second row
        // still marked or a mark left when nothing is selected.
        for (int r = 1; r < 16; ++r) // the marked row follows the selection
            QCOMPARE(f.listGrid[r][1]->colour() == selectedRowColour,
                     fx.session.selectedCompetitor == 100 * fx.session.currentGroup + r);
        QFETCH(QString, opened);
        QCOMPARE(f.detailWindow->isVisible(), opened == "detail");
        QCOMPARE(fx.printWindow->isVisible(), opened == "print");
        QCOMPARE(fx.platform.openDialogDirs.size() - dialogs, opened == "dialog" ? 1 : 0);
        QCOMPARE(f.SpeedButton59->isDown(), opened == "detail");
        QCOMPARE(f.SpeedButton60->isDown(), opened == "print");
    }

    void waitingHeatKeyDoesNothing() {
        Fixture fx;
        TForm1 &f = fx.start();
        fx.open(fx.write("w.daV", smallClassV()));
        f.Panel2->setColour(colourLime);
        QVERIFY(activate(f));
        QTest::keyClick(&f, Qt::Key_1);
        QCOMPARE(f.activeMainTabTag(), 3);
    }

    // Escape closes the window on top, which gives the main window back.
    void escapeClosesTheAuxiliaryWindow_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("fromMain");
        QTest::newRow("print window") << "print" << false;
        QTest::newRow("detail window") << "detail" << false;
        QTest::newRow("detail window, from the main window") << "detail" << true;
    }
    void escapeClosesTheAuxiliaryWindow() {
        QFETCH(QString, window);
        QFETCH(bool, fromMain);
        Fixture fx;
        TForm1 &f = fx.start();
        fx.open(fx.write("e.daV", smallClassV()));
        QTest::mouseClick(f.listGrid[1][1], Qt::LeftButton);
        // One side is cast to QWidget because the two windows are of different classes and the
        // conditional expression needs a common type.
        QWidget *top =
            window == "print" ? static_cast<QWidget *>(fx.printWindow.get()) : f.detailWindow;
        (window == "print" ? f.SpeedButton60 : f.SpeedButton59)->click();
        QVERIFY(top->isVisible());
        // The detail window leaves the main window enabled, so the user can type there while it is
        // open. Escape must then still reach the detail window and close it.
        QWidget *typedOn = fromMain ? static_cast<QWidget *>(&f) : top;
        QVERIFY(activate(*typedOn));
        QTest::keyClick(typedOn, Qt::Key_Escape);
        QVERIFY(!top->isVisible());
        QVERIFY(f.isEnabled() && f.PageControl1->isEnabled());
        QVERIFY(f.SpeedButton59->isEnabled() && f.SpeedButton60->isEnabled());
        QVERIFY(!f.SpeedButton59->isDown() && !f.SpeedButton60->isDown());
    }

    // The detail window, a tool window of the main window, keeps its own keys.
    void detailWindowKeepsItsKeys() {
        Fixture fx;
        TForm1 &f = fx.start();
        fx.open(fx.write("d.daV", smallClassV()));
        QVERIFY(activate(f));
        QTest::keyClick(&f, Qt::Key_Down);
        QTest::keyClick(&f, Qt::Key_Return);
        TZawodnikEdycja &d = *f.detailWindow;
        QVERIFY(d.isVisible());
        d.SpeedButton9->click();
        d.heatButtons[0]->click();
        QVERIFY(d.ListBox1->count() > 2);
        QVERIFY(activate(d));
        d.ListBox1->setFocus();
        d.ListBox1->setCurrentRow(0);
        // The same keys mean something else on the main window: Down would select the next
        // competitor and 2 would show heat 2. Here they must only move within the lap list, which
        // the unchanged tab and selection confirm.
        QTest::keyClick(d.ListBox1, Qt::Key_Down);
        QCOMPARE(d.ListBox1->currentRow(), 1);
        QTest::keyClick(d.ListBox1, Qt::Key_2);
        QCOMPARE(f.activeMainTabTag(), 3);
        QCOMPARE(fx.session.selectedCompetitor, 101);
        QTest::keyClick(d.ListBox1, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QVERIFY(activate(f)); // and the main window's keys are back
        QTest::keyClick(&f, Qt::Key_Down);
        // The selection moves on from 101, which shows that it was kept while the detail window
        // was open.
        QCOMPARE(fx.session.selectedCompetitor, 102);
    }

    // The widget with the keyboard focus is framed; the frame follows the focus.
    void focusFrameFollowsTheFocus() {
        Fixture fx;
        TForm1 &f = fx.start();
        fx.open(fx.write("f.daV", smallClassV()));
        QVERIFY(activate(f));
        for (SpeedButton *b : {f.SpeedButton51, f.SpeedButton60}) {
            b->setFocus(Qt::TabFocusReason);
            auto *frame = f.findChild<QWidget *>("keyboardFocusFrame");
            QVERIFY(frame);
            QTRY_VERIFY(frame->isVisible());
            // The frame is a sibling of the widget it surrounds. That lets it be larger than the
            // button without being clipped by it, and it has to change parents when the focus
            // moves to a button in another panel.
            QCOMPARE(frame->parentWidget(), b->parentWidget());
            QVERIFY(frame->geometry().contains(b->geometry()));
            QVERIFY(frame->geometry() != b->geometry());
        }
        // A tab bar edge to edge in its parent: the frame lies on it and rings the tab.
        f.PageControl3->setFocus(Qt::TabFocusReason);
        auto *frame = f.findChild<QWidget *>("keyboardFocusFrame");
        QCOMPARE(frame->parentWidget(), f.PageControl3->parentWidget());
        QCOMPARE(frame->geometry(), f.PageControl3->geometry());
        // Another window has the keys: none framed here.
        f.SpeedButton60->click();
        // The print window must really be the active one first: the frame disappears because the
        // focus leaves the main window, and before that it may rightly still be there.
        QVERIFY(activate(*fx.printWindow));
        QVERIFY(!frame->isVisible());
    }

    // Every button says what it does.
    void everyButtonHasAHint() {
        Fixture fx;
        TForm1 &f = fx.start();
        fx.open(fx.write("hints.daV", smallClassV()));
        QTest::mouseClick(f.Panel10, Qt::LeftButton);
        f.openHeatAnalysis(); // a heat on the board: its analysis window, a child, exists
        QVERIFY(f.analysisWindow());
        const QList<QWidget *> windows{&f, f.detailWindow, fx.printWindow.get()};
        // Children are found at any depth, so the analysis window opened above is covered through
        // the main window and needs no entry of its own in the list.
        for (QWidget *w : windows)
            for (QAbstractButton *b : buttonsOf(*w)) {
                const TZawodnikEdycja &d = *f.detailWindow;
                if (b == d.SpeedButton20 || b == d.SpeedButton21)
                    continue; // never shown: they only hold the toggle's glyphs
                QVERIFY2(!b->toolTip().trimmed().isEmpty(),
                         qPrintable(w->windowTitle() + ": " + b->text()));
            }
        QCOMPARE(f.SpeedButton51->toolTip(), QString("Otwórz liste zawodników danej klasy"));
        QCOMPARE(f.SpeedButton60->toolTip(), QString("wydruki"));
    }

    // A list cell whose text is cut shows it whole in its tooltip; a cell that fits has none.
    // At any scale: the cells' fonts and widths scale together.
    void cutCellsShowTheirText_data() { qbxtest::addScaleRows(); }
    void cutCellsShowTheirText() {
        QFETCH(double, scale);
        Fixture fx;
        TForm1 &f = fx.start();
        // Set on the scaler itself, so the cells are measured at exactly this scale without going
        // through a window size rounded to pixels.
        f.scaler()->setScale(scale);
        gen::GroupTable t = smallClassV();
        t[1][1].licenceNo.assign("PL-1234567890123");
        t[1][2].licenceNo.assign("PL-12");
        t[1][3].surname.assign("Konstantynopolitanczyk");
        fx.open(fx.write("t.daV", t));
        QCOMPARE(f.listGrid[1][3]->toolTip(), QString("PL-1234567890123"));
        QCOMPARE(f.listGrid[2][3]->toolTip(), QString());
        QCOMPARE(f.listGrid[1][1]->toolTip(), QString());
        // The cell's caption begins with a space, as the names in the list do; the tooltip is
        // trimmed and comes without it.
        QCOMPARE(f.listGrid[3][1]->toolTip(), QString("Konstantynopolitanczyk"));
        QTest::mouseClick(f.Panel10, Qt::LeftButton); // the board shows the names too
        QCOMPARE(f.resultGrid[3][2]->toolTip(), QString("Konstantynopolitanczyk"));
        QCOMPARE(f.resultGrid[1][2]->toolTip(), QString());
    }

    // A panel's tooltip follows its caption, width and font.
    void panelTooltip_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bevels");
        QTest::addColumn<bool>("cut");
        // Liberation Mono advances 0.6 em: 10 characters of 20 pixels take 120 pixels.
        QTest::newRow("fits") << "0123456789" << 130 << 20 << false << false;
        QTest::newRow("exactly fits") << "0123456789" << 120 << 20 << false << false;
        QTest::newRow("one pixel short") << "0123456789" << 119 << 20 << false << true;
        // Two pixels of bevel on each side leave 122 - 4 = 118 for a text of 120, so it is cut;
        // without bevels the same width would do. At 24 pixels the text needs 10 x 14.4 = 144 and
        // no longer fits into 130.
        QTest::newRow("the bevels take 4 pixels") << "0123456789" << 122 << 20 << true << true;
        QTest::newRow("a larger font") << "0123456789" << 130 << 24 << false << true;
        QTest::newRow("empty") << "" << 0 << 20 << true << false;
        QTest::newRow("widest line counts") << "0123\r\n0123456789" << 100 << 20 << false << true;
        QTest::newRow("short lines fit") << "0123\r\n01234" << 100 << 20 << false << false;
    }
    void panelTooltip() {
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(int, pixels);
        QFETCH(bool, bevels);
        QFETCH(bool, cut);
        // Maps the font names to the substitutes whose character widths the data rows are worked
        // out for.
        installFontSubstitutes();
        // Set in either order: wide first and then narrowed, or the caption last.
        for (bool captionFirst : {true, false}) {
            // A new panel for each order, so no tooltip remains from the other pass. It begins 50
            // pixels wider and with a smaller font, which makes each later setter change whether
            // the text fits.
            Panel p;
            p.setFont(pixelFont("Courier New", 20));
            p.resize(width + 50, 30);
            p.show(); // a hidden widget is told its size when it is shown
            if (captionFirst)
                p.setCaption(caption);
            p.setBevels(bevels);
            p.setFont(pixelFont("Courier New", pixels));
            p.resize(width, 30);
            if (!captionFirst)
                p.setCaption(caption);
            QCOMPARE(p.toolTip(), cut ? caption.trimmed() : QString());
        }
    }

    // Captions are measured without shaping where they can be: the tooltip must still come
    // exactly where the shaped text stops fitting, whatever the font and size, also for
    // characters another font draws.
    void panelTooltipWithoutShaping_data() {
        QTest::addColumn<QFont>("font");
        installFontSubstitutes();
        QTest::newRow("list cells") << pointFont("Courier New", 14, true);
        QTest::newRow("20 pixels") << pixelFont("Courier New", 20);
        QTest::newRow("13 pixels, bold") << pixelFont("Courier New", 13, true);
        QFont fractional("Courier New");
        fractional.setPointSizeF(10.7); // a scaled window's size
        QTest::newRow("fractional size") << fractional;
        QTest::newRow("headings") << pointFont("arial", 10);
        QTest::newRow("proportional, 16 pixels") << pixelFont("Arial", 16);
    }
    void panelTooltipWithoutShaping() {
        QFETCH(QFont, font);
        QStringList captions;
        // Covers the Latin characters up to U+017F without the control characters from 0x7F to
        // 0x9F. Seven copies of each multiply a small error in one character's width until it
        // moves the limit by a pixel.
        for (char16_t u = 0x20; u <= 0x17F; ++u)
            if (u < 0x7F || u >= 0xA0)
                captions << QString(7, QChar(u));
        // These are the harder cases: mixed words, line breaks of both kinds, soft hyphens,
        // characters that the font has to borrow, and accents that combine with the letter before
        // them. Adding up single characters could go wrong on them.
        captions << QString::fromUtf8("Zażółć gęślą jaźń ŁÓDŹ ~|{}") << "0123\r\n0123456789"
                 << QString::fromUtf8("Ä\nłódź łódź") << QString(3, QChar(0xAD)) + "abc"
                 << QString::fromUtf8("漢字漢字") << QString::fromUtf8("e\u0301e\u0301e\u0301");
        const QFontMetrics metrics(font);
        Panel p;
        p.setFont(font);
        p.show();
        for (const QString &caption : captions) {
            int shaped = 0;
            for (const QString &line : caption.split(QRegularExpression("\\r?\\n")))
                shaped = std::max(shaped, metrics.horizontalAdvance(line));
            // Both sides of the limit: a text of 84 pixels must have no tooltip at a width of 84
            // and must have one at 83. A text without width would ask for -1 pixels, which is
            // passed over.
            for (int width : {shaped, shaped - 1}) {
                if (width < 0)
                    continue;
                // Cleared first, so that the caption set after the resize is a change each time
                // and is measured at the new width.
                p.setCaption(QString());
                p.resize(width, 30);
                p.setCaption(caption);
                QVERIFY2(p.toolTip() == (width < shaped ? caption.trimmed() : QString()),
                         qPrintable(QString("%1 in %2 pixels").arg(caption).arg(width)));
            }
        }
    }

    // A panel draws its caption itself: pixel for pixel as a plain-text label with the same
    // font, colours, alignment and margins draws it, and assistive technology reads it as
    // the label's text.
    void panelDrawsItsCaptionAsALabel_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("margins"); // contents margins, as bevels set them
        QTest::addColumn<int>("indent");
        QTest::addColumn<bool>("enabled");
        installFontSubstitutes();
        const QFont cells = pointFont("Courier New", 14, true);
        const QFont headings = pointFont("arial", 10);
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        const int centre = Qt::AlignCenter;
        QTest::newRow("list cell") << cells << left << " 12 Kowalski" << 2 << -1 << true;
        QTest::newRow("right aligned") << cells << right << "1:02,345 " << 2 << -1 << true;
        QTest::newRow("heading") << headings << centre << QString::fromUtf8("Zawodnik Łódź") << 0
                                 << -1 << true;
        QTest::newRow("cut") << cells << left << QString(40, u'W') << 4 << -1 << true;
        QTest::newRow("two lines") << headings << centre << "Wynik\r\nbiegu" << 0 << -1 << true;
        QTest::newRow("right to left")
            << headings << left << QString::fromUtf8("שלום עולם") << 0 << -1 << true;
        QTest::newRow("indent, top left")
            << headings << int(Qt::AlignLeft | Qt::AlignTop) << "abc" << 1 << 7 << true;
        QTest::newRow("indent, bottom right")
            << cells << int(Qt::AlignRight | Qt::AlignBottom) << "abc" << 0 << 5 << true;
        QTest::newRow("disabled") << headings << centre << "Start" << 0 << -1 << false;
        QTest::newRow("empty") << cells << centre << "" << 2 << -1 << true;
        QTest::newRow("styled, board cell") << cells << left << "Nowak" << 2 << -1 << true;
    }
    void panelDrawsItsCaptionAsALabel() {
        QFETCH(QFont, font);
        QFETCH(int, alignment);
        QFETCH(QString, caption);
        QFETCH(int, margins);
        QFETCH(int, indent);
        QFETCH(bool, enabled);
        // Inside a style sheet, as the results board is, a style sheet style draws both.
        QWidget parent;
        // The row's name switches this on: any row whose name begins with "styled" puts the style
        // sheet on the parent. The sheet speaks only of tab bars, but its presence changes the
        // style that draws the children.
        if (QByteArray(QTest::currentDataTag()).startsWith("styled"))
            parent.setStyleSheet("QTabBar::tab { padding: 3px 5px; }");
        Panel panel(&parent, 0x00C0FFFF);
        QLabel label(&parent);
        label.setTextFormat(Qt::PlainText);
        label.setAutoFillBackground(true);
        // The label takes over the panel's palette, and both fill their background, so a
        // difference between the two pictures can come only from how the caption is drawn.
        label.setPalette(panel.palette());
        label.setText(caption);
        panel.setCaption(caption);
        // The texts are set before font, margins and size, so the panel also has to follow changes
        // made after its caption. One loop treats both widgets, which keeps their settings the
        // same.
        for (QLabel *w : {static_cast<QLabel *>(&panel), &label}) {
            w->setFont(font);
            w->setAlignment(Qt::Alignment(alignment));
            w->setContentsMargins(margins, margins, margins, margins);
            w->setIndent(indent);
            w->setEnabled(enabled);
            w->resize(150, 40);
        }
        // grab() paints a widget into a picture without its being on the screen, so the parent is
        // never shown. The size is compared first: two empty pictures would be equal as well.
        const QImage drawn = panel.grab().toImage();
        QCOMPARE(drawn.size(), QSize(150, 40));
        QVERIFY(drawn == label.grab().toImage());
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(&panel);
        QAccessibleInterface *labelRead = QAccessible::queryAccessibleInterface(&label);
        QVERIFY(read && labelRead);
        QCOMPARE(read->role(), labelRead->role());
        QCOMPARE(read->text(QAccessible::Name), caption);
        QCOMPARE(read->text(QAccessible::Name), labelRead->text(QAccessible::Name));
    }

    // Results files offered first; the others as before.
    void openDialogFilters_data() {
        QTest::addColumn<QString>("name");
        for (const char *n : {"a.daV", "a.daO", "a.daH", "a.DAV", "a.da0", "a.txt", "daV"})
            QTest::newRow(n) << QString(n);
    }
    void openDialogFilters() {
        QFETCH(QString, name);
        const QStringList filters = openDialogFilter().split(";;");
        QCOMPARE(filters.size(), 4);
        QCOMPARE(filters[0], QString("Pliki wyników (*.daV *.daO *.daH)"));
        QCOMPARE(filters[1], QString("Pliki danych zawodników (*.daV)"));
        // Cuts the patterns out of the label: everything after the bracket is "*.daV *.daO
        // *.daH)", and chopped(1) drops the closing bracket.
        const QString patterns = filters[0].section('(', 1).chopped(1);
        bool matched = false;
        for (const QString &pattern : patterns.split(' '))
            matched = matched ||
                      QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                          .match(name)
                          .hasMatch();
        // Whatever the first filter lists, the open command takes by its extension.
        QCOMPARE(matched, workModeForExtension(name).has_value());
    }

    // Dropped on the window: the first results file opens, anything else is refused.
    void dropAFile_data() {
        QTest::addColumn<QStringList>("urls"); // names in the fixture's folder, or URLs
        QTest::addColumn<QString>("opened");
        QTest::newRow("a results file") << QStringList{"drop.daV"} << "drop.daV";
        QTest::newRow("another mode") << QStringList{"drop.daO"} << "drop.daO";
        QTest::newRow("a text file") << QStringList{"notes.txt"} << "";
        QTest::newRow("wrong case") << QStringList{"drop.DAV"} << "";
        QTest::newRow("not a local file") << QStringList{"https://example.org/drop.daV"} << "";
        QTest::newRow("several: the first results file")
            << QStringList{"notes.txt", "drop.daO", "drop.daV"} << "drop.daO";
        QTest::newRow("nothing") << QStringList{} << "";
    }
    void dropAFile() {
        QFETCH(QStringList, urls);
        QFETCH(QString, opened);
        Fixture fx;
        TForm1 &f = fx.start();
        gen::GroupTable other = smallClassV();
        other[0][0].firstName.assign("QBX-O1");
        fx.write("drop.daV", smallClassV());
        fx.write("drop.daO", other);
        // The files that must be refused exist and hold a proper class, so a refusal can only be
        // due to the name and not to a missing or unreadable file.
        fx.write("drop.DAV", smallClassV());
        fx.write("notes.txt", smallClassV());
        QList<QUrl> list;
        // A colon marks an entry that is already a URL; the others are names in the fixture's
        // folder, whose path is known only when the test runs.
        for (const QString &u : urls)
            list << (u.contains(':') ? QUrl(u) : QUrl::fromLocalFile(fx.dir.filePath(u)));
        QMimeData mime;
        mime.setUrls(list);
        const QPoint at = f.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Sent directly, so the handler has finished when the call returns. Refusing already at
        // the enter event lets the user see before letting go that the window will not take the
        // file.
        QApplication::sendEvent(&f, &enter);
        QCOMPARE(enter.isAccepted(), !opened.isEmpty());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The drop is sent even when the enter event was refused, so the drop handler has to check
        // the files for itself and may not rely on the earlier answer.
        QApplication::sendEvent(&f, &drop);
        QCOMPARE(drop.isAccepted(), !opened.isEmpty());
        QCOMPARE(fx.session.loadedClass->path,
                 opened.isEmpty() ? QString() : fx.dir.filePath(opened));
        QVERIFY(fx.platform.messages.isEmpty());
        QVERIFY(fx.platform.openDialogDirs.isEmpty()); // no dialog asked
    }
};

QBX_TEST_CLASS(TestMainWindow)
#include "test_mainwindow.moc"
