/*
 * Opens the message, save, open, printer set-up and preview dialogs for real and checks where they
 * appear, what they show and what they return. These calls block, so a test first arms whenModal
 * with a callback; the callback copies what it sees into locals and then leaves the dialog, which
 * lets the call return and the checks begin. The tests share one temporary folder and one printer
 * platform. initTestCase loads Qt's Polish texts, which several label checks count on, so a test
 * that changes the language has to put Polish back.
 */
#include "front.h"
#include "printplatform.h"
#include "qtcanvas.h"
#include "qtdialogs.h"
#include "systemplatform.h"
#include "testmain.h"
#include "whenmodal.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// A window that stays on top, as the print and detail windows do.
std::unique_ptr<QWidget> topWindow() {
    // It has no parent, so the returned pointer is its only owner; a dialog still parented to it
    // is destroyed with it.
    auto w = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    w->resize(300, 200);
    w->show();
    return w;
}

// Searches children at any depth, so buttons inside nested widgets count too. The mnemonic mark is
// dropped from a copy of the text: "&Drukuj" is listed as "Drukuj" and the button itself stays
// unchanged.
QStringList buttonTexts(QWidget *dialog) {
    QStringList texts;
    for (auto *b : dialog->findChildren<QAbstractButton *>())
        texts << b->text().remove(u'&');
    return texts;
}

} // namespace

class PrintDialogsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Never given a language here; the language test makes its own instance, so its setLanguage
    // call is not made on this one.
    qbx::SystemPrinterPlatform printers;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QVERIFY(qbx::installQtTranslations(*QCoreApplication::instance(), QStringLiteral("pl")));
    }

    // Every dialog is a modal child of the asking window, on top when that window is.
    void dialogsOpenInFrontOfTheAsker() {
        const auto owner = topWindow();
        // These outlive the dialog: the callback copies into them, because the dialog may be gone
        // once the blocking call returns.
        QWidget *parent = nullptr;
        bool onTop = false;
        Qt::WindowModality modality = Qt::NonModal;
        QStringList buttons;
        // Shared by the four dialogs below. It ends with reject(), without which the blocking call
        // would not come back.
        const auto look = [&](QDialog *d) {
            parent = d->parentWidget();
            onTop = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            modality = d->windowModality();
            buttons = buttonTexts(d);
            d->reject();
        };
        // Armed before show(), since no later line of this test runs until the dialog has been
        // left.
        whenModal<QDialog>(look);
        qbx::MessageRequest question{qbx::DialogKind::Warning,
                                     QStringLiteral("?"),
                                     qbx::DialogButtons::YesNo,
                                     std::nullopt,
                                     {}};
        question.owner = owner.get();
        qbx::QtMessageDialogs(nullptr).show(question);
        QCOMPARE(parent, owner.get());
        QVERIFY(onTop);
        QCOMPARE(modality, Qt::ApplicationModal);

        // Asked by no window, it still shows above the one that stays on top.
        onTop = false;
        // The flag was cleared first, so the true left by the first dialog cannot pass for this
        // one. The owner window is still on screen but is not named in the request.
        whenModal<QDialog>(look);
        qbx::QtMessageDialogs(nullptr).show({qbx::DialogKind::Information,
                                             QStringLiteral("!"),
                                             qbx::DialogButtons::Ok,
                                             std::nullopt,
                                             {}});
        QVERIFY(onTop);

        // Cleared again, so that the comparison below speaks of the save dialog and not of the
        // question before it.
        parent = nullptr;
        whenModal<QDialog>(look);
        QCOMPARE(printers.choosePdfFile(owner.get(), dir.filePath("a.pdf")), std::nullopt);
        QCOMPARE(parent, owner.get());
        QVERIFY(onTop);
        // Shows that the Polish texts loaded in initTestCase reach Qt's own file dialog.
        QVERIFY2(buttons.contains(QStringLiteral("Anuluj")), qPrintable(buttons.join(',')));

        QPrinter printer;
        parent = nullptr;
        whenModal<QDialog>(look);
        printers.runPrinterSetup(printer, owner.get());
        QCOMPARE(parent, owner.get());
        QVERIFY(onTop);
        QVERIFY2(buttons.contains(QStringLiteral("Opcje >>")), qPrintable(buttons.join(',')));
    }

    // The save dialog opens on the suggested folder and name, whatever was browsed before,
    // and leaves the overwrite question to the print window.
    void saveDialogStartsOnTheSuggestion() {
        QVERIFY(QDir(dir.path()).mkpath("first") && QDir(dir.path()).mkpath("second"));
        QString shownDir;
        QString shownName;
        // Starts as true, the value the test rejects, so a callback that never ran cannot pass.
        bool confirms = true;
        whenModal<QDialog>([&](QDialog *d) {
            auto *f = qobject_cast<QFileDialog *>(d);
            shownDir = f->directory().absolutePath();
            f->setDirectory(dir.path()); // browse away, then cancel
            d->reject();
        });
        // The result is not looked at. This call only leaves another folder behind, which the next
        // call must ignore.
        printers.choosePdfFile(nullptr, dir.filePath("first/x.pdf"));
        whenModal<QDialog>([&](QDialog *d) {
            auto *f = qobject_cast<QFileDialog *>(d);
            shownDir = f->directory().absolutePath();
            // value(0) gives an empty string when nothing is selected, so the comparison fails
            // instead of reading past the end of the list.
            shownName = f->selectedFiles().value(0);
            // The option is a negative: when it is set, the dialog does not ask, and confirms
            // becomes false.
            confirms = !f->testOption(QFileDialog::DontConfirmOverwrite);
            // Called through QDialog, where accept() is public. The suggestion is left untouched,
            // so the path that comes back must be the one passed in.
            d->accept();
        });
        const auto chosen =
            printers.choosePdfFile(nullptr, dir.filePath("second/V3.5_grupa1_bieg1.pdf"));
        QCOMPARE(shownDir, dir.filePath("second"));
        QCOMPARE(shownName, dir.filePath("second/V3.5_grupa1_bieg1.pdf"));
        QVERIFY(!confirms);
        QCOMPARE(chosen, std::optional<QString>(dir.filePath("second/V3.5_grupa1_bieg1.pdf")));
    }

    // The open dialog starts in the folder it is given even after Cancel elsewhere.
    void openDialogStartsInTheGivenFolder() {
        QVERIFY(QDir(dir.path()).mkpath("DANE"));
        // No connection of that name is opened in this test, so the platform gets a disconnected
        // one and works without a bus.
        qbx::SystemPlatform platform(nullptr,
                                     {{}, QDBusConnection(QStringLiteral("qbxtest-none"))});
        QStringList shown;
        // The first round leaves the dialog at the root folder through Cancel, the second shows
        // whether that stuck. If it did, the list would be DANE followed by the root instead of
        // DANE twice.
        for (int i = 0; i < 2; ++i) {
            whenModal<QDialog>([&](QDialog *d) {
                auto *f = qobject_cast<QFileDialog *>(d);
                shown << f->directory().absolutePath();
                f->setDirectory(QDir::rootPath());
                d->reject();
            });
            QCOMPARE(platform.chooseOpenFile(dir.filePath("DANE"), QStringLiteral("V (*.daV)"),
                                             QStringLiteral(" ")),
                     std::nullopt);
        }
        QCOMPARE(shown, (QStringList{dir.filePath("DANE"), dir.filePath("DANE")}));
    }

    // The preview shows the page drawn through the printer canvas, landscape when the
    // report is, and tells which way out the user took.
    void previewShowsThePage_data() {
        // The object name by which findChild looks the button up, not its label, so it does not
        // depend on the language.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("landscape");
        // Held as int, so the enum needs no metatype declaration for the table.
        QTest::addColumn<int>("choice");
        QTest::newRow("print") << "print" << false << int(qbx::PreviewChoice::Print);
        QTest::newRow("save, landscape") << "savePdf" << true << int(qbx::PreviewChoice::SavePdf);
        QTest::newRow("close") << "close" << false << int(qbx::PreviewChoice::Close);
    }
    void previewShowsThePage() {
        QFETCH(QString, button);
        QFETCH(bool, landscape);
        QFETCH(int, choice);
        const auto owner = topWindow();
        const std::unique_ptr<QPrinter> printer = qbx::makePdfPrinter(QString());
        // Stays -1 when the callback never ran, which is told apart from 0, a preview without
        // pages.
        int pages = -1;
        QStringList buttons;
        bool onTop = false;
        QWidget *parent = nullptr;
        whenModal<QDialog>([&](QDialog *d) {
            auto *preview = d->findChild<QPrintPreviewWidget *>();
            // The page is drawn once the preview shows; the dialog is left in every case.
            (void)QTest::qWaitFor([preview] { return preview->pageCount() > 0; });
            // If the wait timed out this reads 0 and the page check fails afterwards, while the
            // click below still closes the dialog and keeps the test from hanging.
            pages = preview->pageCount();
            buttons = buttonTexts(d);
            onTop = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            parent = d->parentWidget();
            // The clicked button both ends the dialog and decides which PreviewChoice runPreview
            // returns.
            d->findChild<QPushButton *>(button)->click();
        });
        // Equal to what the portrait rows expect, so there the page count is what shows that
        // painting took place; the landscape row needs the painter to change it.
        QPageLayout::Orientation painted = QPageLayout::Portrait;
        const qbx::PreviewChoice answer =
            printers.runPreview(*printer, owner.get(), [&](QPrinter &p) {
                qbx::QtPrinterCanvas canvas(p);
                // Set before beginDocument, so the first page already has this orientation.
                canvas.setOrientation(landscape ? qbx::PageOrientation::Landscape
                                                : qbx::PageOrientation::Portrait);
                // Inside a lambda QVERIFY returns from the lambda only: the failure is recorded,
                // but the preview and the checks after it go on.
                QVERIFY(canvas.beginDocument());
                canvas.drawText(100, 100, QStringLiteral("Nowak"));
                QVERIFY(canvas.endDocument());
                // Read from the printer rather than the canvas, to show that the canvas changed
                // the layout the preview itself uses.
                painted = p.pageLayout().orientation();
            });
        QCOMPARE(int(answer), choice);
        QCOMPARE(pages, 1);
        QCOMPARE(painted, landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QCOMPARE(parent, owner.get());
        QVERIFY(onTop);
        for (const char *text : {"Drukuj", "Zapisz jako PDF", "Zamknij"})
            QVERIFY2(buttons.contains(QString::fromUtf8(text)), qPrintable(buttons.join(',')));
    }

    // The dialogs in the chosen language: Qt's own texts (its translations loaded), the
    // program's titles and buttons.
    void dialogsSpeakTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cancel"); // Qt's
        QTest::addColumn<QStringList>("questionButtons");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("previewButtons");
        QTest::newRow("pl") << "pl"
                            << "Anuluj" << QStringList{"Tak", "Nie"}
                            << QString::fromUtf8("Ostrzeżenie")
                            << QStringList{"Drukuj", "Zapisz jako PDF", "Zamknij"};
        QTest::newRow("en") << "en"
                            << "Cancel" << QStringList{"Yes", "No"} << "Warning"
                            << QStringList{"Print", "Save as PDF", "Close"};
        QTest::newRow("de") << "de"
                            << "Abbrechen" << QStringList{"Ja", "Nein"} << "Warnung"
                            << QStringList{"Drucken", "Als PDF speichern",
                                           QString::fromUtf8("Schließen")};
    }
    void dialogsSpeakTheLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, cancel);
        QFETCH(QStringList, questionButtons);
        QFETCH(QString, title);
        QFETCH(QStringList, previewButtons);
        // Dereferenced at once, so a new row needs a code that languageFromCode knows.
        const qbx::Language language = *qbx::languageFromCode(code);
        // The translations belong to the whole application and must be in place before the dialogs
        // are built, because their texts are looked up then.
        QVERIFY(qbx::useQtTranslations(*QCoreApplication::instance(), code));
        // Asks the loaded texts directly, apart from any dialog. translate() returns its source
        // when it finds nothing, so the English row would pass without a catalogue, while "Anuluj"
        // and "Abbrechen" need theirs.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);

        QStringList buttons;
        QString shownTitle;
        whenModal<QDialog>([&](QDialog *d) {
            buttons = buttonTexts(d);
            shownTitle = d->windowTitle();
            d->reject();
        });
        qbx::QtMessageDialogs dialogs(nullptr);
        dialogs.setLanguage(language);
        dialogs.show({qbx::DialogKind::Warning,
                      QStringLiteral("?"),
                      qbx::DialogButtons::YesNo,
                      std::nullopt,
                      {}});
        // The whole list is compared, order included, so an extra button or No before Yes would
        // fail.
        QCOMPARE(buttons, questionButtons);
        QCOMPARE(shownTitle, title);

        qbx::SystemPrinterPlatform inLanguage;
        inLanguage.setLanguage(language);
        whenModal<QDialog>([&](QDialog *d) {
            buttons = buttonTexts(d);
            d->reject();
        });
        const std::unique_ptr<QPrinter> printer = qbx::makePdfPrinter(QString());
        // The painter draws nothing, as only the labels matter here.
        inLanguage.runPreview(*printer, nullptr, [](QPrinter &) {});
        for (const QString &text : previewButtons)
            QVERIFY2(buttons.contains(text), qPrintable(buttons.join(',')));
        // Puts back the Polish that initTestCase set, since the other tests in this process share
        // it.
        QVERIFY(qbx::useQtTranslations(*QCoreApplication::instance(), QStringLiteral("pl")));
    }

    // After saving: a notice that does not block, naming the file.
    void noticeIsNotModal() {
        const auto owner = topWindow();
        // No whenModal here: the call has to return while the notice is still open, or the checks
        // below would not be reached.
        printers.notifySaved(owner.get(), dir.filePath("V3.5_final.pdf"));
        // Looked up among the owner's children, which also shows that the notice is parented to
        // the asking window.
        auto *notice = owner->findChild<QMessageBox *>(QStringLiteral("savedNotice"));
        QVERIFY(notice != nullptr);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->windowModality(), Qt::NonModal);
        QVERIFY(notice->text().contains(dir.filePath("V3.5_final.pdf")));
        // Covers the whole application, not just the notice: no other modal window may have been
        // left open either.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        notice->close();
    }
};

QBX_TEST_CLASS(PrintDialogsTest)
#include "test_printdialogs.moc"
