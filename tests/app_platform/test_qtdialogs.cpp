/*
 * Shows message boxes and the open dialog, acts on them as a user would and checks both what was
 * visible and what the caller got back. For message boxes a table pairs a request and an action
 * with the expected text, icon, title, buttons and answer. One test body builds the request from a
 * row, arms whenModal, makes the blocking show() call and compares afterwards. The file chooser
 * test follows the same path with real files in a temporary folder. The expected labels are
 * Polish, and no language is set on the dialogs.
 */
#include "qtdialogs.h"
#include "systemplatform.h"
#include "testmain.h"
#include "whenmodal.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

Q_DECLARE_METATYPE(qbx::DialogKind)
Q_DECLARE_METATYPE(qbx::DialogButtons)
Q_DECLARE_METATYPE(qbx::DialogAnswer)

namespace {

// How the test leaves the box. The first three click a button, which must be in the box; the last
// two use none, and their rows expect Dismissed.
enum class Action { ClickOk, ClickYes, ClickNo, Escape, Close };

} // namespace

// The macro specialises a Qt template and has to stand at global scope, so the namespace is closed
// before it.
Q_DECLARE_METATYPE(Action)

class QtDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Values are streamed into a row in the order of the columns and must have exactly their
    // types, hence wrappers such as StandardButtons(QMessageBox::Ok) around a single flag.
    void showsTheRequest_data() {
        using qbx::DialogAnswer;
        using qbx::DialogButtons;
        using qbx::DialogKind;
        QTest::addColumn<DialogKind>("kind");
        QTest::addColumn<DialogButtons>("buttons");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QPoint>("position"); // (-1,-1): none
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QMessageBox::StandardButtons>("shownButtons");
        QTest::addColumn<DialogAnswer>("answer");

        const QPoint centred(-1, -1);
        // The line ends are CR LF here and LF alone in the expected text, while the leading and
        // trailing blanks must survive.
        const QString resolution = QStringLiteral(
            "      Zbyt mała rozdzielczość ekranu   \r\n\r\nnależy zwiększyć rozdzielczość");
        // A row that passes no title expects the one belonging to its kind, here "Ostrzeżenie".
        QTest::newRow("warning, OK")
            << DialogKind::Warning << DialogButtons::Ok << resolution << QString() << centred
            << Action::ClickOk
            << QStringLiteral("      Zbyt mała rozdzielczość ekranu   "
                              "\n\nnależy zwiększyć rozdzielczość")
            << QMessageBox::Warning << QStringLiteral("Ostrzeżenie")
            << QMessageBox::StandardButtons(QMessageBox::Ok) << DialogAnswer::Ok;
        QTest::newRow("error at a position")
            << DialogKind::Error << DialogButtons::Ok << QStringLiteral("   BŁĄD   ") << QString()
            << QPoint(130, 140) << Action::ClickOk << QStringLiteral("   BŁĄD   ")
            << QMessageBox::Critical << QStringLiteral("Błąd")
            << QMessageBox::StandardButtons(QMessageBox::Ok) << DialogAnswer::Ok;
        // The tags and the ampersand must appear as typed; read as rich text, the box would show a
        // bold x instead.
        QTest::newRow("information with its own title")
            << DialogKind::Information << DialogButtons::Ok << QStringLiteral("<b>x</b> & y")
            << QStringLiteral("Informacja o programie") << centred << Action::ClickOk
            << QStringLiteral("<b>x</b> & y") << QMessageBox::Information
            << QStringLiteral("Informacja o programie")
            << QMessageBox::StandardButtons(QMessageBox::Ok) << DialogAnswer::Ok;
        QTest::newRow("confirmation, yes only")
            << DialogKind::Confirmation << DialogButtons::Yes << QStringLiteral("?") << QString()
            << centred << Action::ClickYes << QStringLiteral("?") << QMessageBox::Question
            << QStringLiteral("Potwierdzenie") << QMessageBox::StandardButtons(QMessageBox::Yes)
            << DialogAnswer::Yes;

        const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
        const QString closing = QStringLiteral(" Zamykanie programu \r\n\r\n Kontynuować ?");
        const QString shownClosing = QStringLiteral(" Zamykanie programu \n\n Kontynuować ?");
        // The same question left in four ways: only the action and the expected answer differ, so
        // the loop below fills in the rest.
        const struct {
            const char *name;
            Action action;
            DialogAnswer answer;
        } answers[] = {
            {"question, yes", Action::ClickYes, DialogAnswer::Yes},
            {"question, no", Action::ClickNo, DialogAnswer::No},
            {"question, escape", Action::Escape, DialogAnswer::Dismissed},
            {"question, closed", Action::Close, DialogAnswer::Dismissed},
        };
        for (const auto &row : answers) {
            // The position (0, 0) is a real one, the screen's corner, and must not be taken for
            // "none".
            QTest::newRow(row.name)
                << DialogKind::Warning << DialogButtons::YesNo << closing << QString()
                << QPoint(0, 0) << row.action << shownClosing << QMessageBox::Warning
                << QStringLiteral("Ostrzeżenie") << yesNo << row.answer;
        }
        // QMessageBox lets Escape stand for the button when it has only one, so a plain reading of
        // the result would say Ok; the caller must still learn that the box was dismissed.
        QTest::newRow("OK, escape")
            << DialogKind::Information << DialogButtons::Ok << QStringLiteral("x") << QString()
            << centred << Action::Escape << QStringLiteral("x") << QMessageBox::Information
            << QStringLiteral("Informacja") << QMessageBox::StandardButtons(QMessageBox::Ok)
            << DialogAnswer::Dismissed;
    }

    void showsTheRequest() {
        QFETCH(qbx::DialogKind, kind);
        QFETCH(qbx::DialogButtons, buttons);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QPoint, position);
        QFETCH(Action, action);

        // A copy of the box's state, so the checks do not depend on the box outliving show().
        // shown stays false when the callback never ran.
        struct Seen {
            bool shown = false;
            QString text;
            Qt::TextFormat format = Qt::AutoText;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QString title;
            QMessageBox::StandardButtons buttons;
            QPoint position;
            QStringList labels;
        } seen;
        whenModal<QMessageBox>([&seen, action](QMessageBox *box) {
            // Taken before the action below, which closes the box.
            seen = {true,
                    box->text(),
                    box->textFormat(),
                    box->icon(),
                    box->windowTitle(),
                    box->standardButtons(),
                    box->pos(),
                    {}};
            for (QAbstractButton *b : box->buttons()) {
                seen.labels.append(b->text());
            }
            // button() returns null for a button the box does not have, so the action in a row has
            // to fit its buttons.
            switch (action) {
            case Action::ClickOk:
                box->button(QMessageBox::Ok)->click();
                break;
            case Action::ClickYes:
                box->button(QMessageBox::Yes)->click();
                break;
            case Action::ClickNo:
                box->button(QMessageBox::No)->click();
                break;
            case Action::Escape:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case Action::Close:
                box->close();
                break;
            }
        });

        qbx::MessageRequest request;
        request.kind = kind;
        request.buttons = buttons;
        request.text = text;
        request.title = title;
        // Turns the table's marker into an optional: (-1, -1) leaves the position unset, while (0,
        // 0) and (130, 140) are passed on.
        if (position != QPoint(-1, -1)) {
            request.position = position;
        }
        qbx::QtMessageDialogs dialogs(nullptr);
        const qbx::DialogAnswer answer = dialogs.show(request);

        QVERIFY(seen.shown);
        // QTEST compares with the current row's column of that name, so the expected values need
        // no QFETCH.
        QTEST(seen.text, "shownText");
        // Not a column, because the format must be plain text whatever the row.
        QCOMPARE(seen.format, Qt::PlainText);
        QTEST(seen.icon, "icon");
        QTEST(seen.title, "shownTitle");
        QTEST(seen.buttons, "shownButtons");
        // Without a requested position the place is left unchecked.
        if (request.position) {
            QCOMPARE(seen.position, *request.position);
        }
        // The labels are compared as they are, so one with a mnemonic, such as "&Tak", would not
        // match.
        if (buttons == qbx::DialogButtons::YesNo) {
            QVERIFY2(seen.labels.contains(QStringLiteral("Tak")) &&
                         seen.labels.contains(QStringLiteral("Nie")),
                     qPrintable(seen.labels.join(QLatin1Char(','))));
        }
        QTEST(answer, "answer");
    }

    void fileChooserProposesTheFile_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void fileChooserProposesTheFile() {
        QFETCH(bool, accept);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Three files, so that proposing b.daV cannot be mistaken for picking the first or the
        // only one. They are empty, as only their names matter, and each is closed when its QFile
        // goes out of scope.
        for (const char *name : {"a.daV", "b.daV", "c.daH"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList selected;
        QStringList filters;
        whenModal<QFileDialog>([&, accept](QFileDialog *dialog) {
            // Read before the dialog is left, so this is the proposal itself and not something the
            // test selected.
            selected = dialog->selectedFiles();
            filters = dialog->nameFilters();
            if (accept) {
                static_cast<QDialog *>(dialog)->accept(); // protected in QFileDialog
            } else {
                dialog->reject();
            }
        });
        qbx::SystemPlatform platform(nullptr,
                                     {{}, QDBusConnection(QStringLiteral("qbxtest-none"))});
        const std::optional<QString> chosen = platform.chooseOpenFile(
            dir.path(), QStringLiteral("Wyniki V (*.daV);;Wyniki H (*.daH)"),
            QStringLiteral("b.daV"));

        // Only the bare name was passed, so the full path shows that it was looked up in the given
        // folder.
        QCOMPARE(selected, QStringList{dir.filePath(QStringLiteral("b.daV"))});
        // The outer parentheses keep the macro from splitting its arguments at the comma inside
        // the braces. One string with ";;" must arrive as two filters.
        QCOMPARE(filters, (QStringList{QStringLiteral("Wyniki V (*.daV)"),
                                       QStringLiteral("Wyniki H (*.daH)")}));
        if (accept) {
            QCOMPARE(chosen, std::optional<QString>(dir.filePath(QStringLiteral("b.daV"))));
        } else {
            // A cancelled dialog gives no file even though b.daV was already selected in it.
            QCOMPARE(chosen, std::nullopt);
        }
    }
};

QBX_TEST_CLASS(QtDialogsTest)
#include "test_qtdialogs.moc"
