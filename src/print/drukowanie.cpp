/*
 * Runs the print window, which offers the printouts of the loaded class and sends the chosen one
 * to a printer, a PDF file or a preview. A button packs its report into a Job, a drawing function
 * plus a suggested file name, and dispatch passes it to previewJob or printJob; other windows
 * enter the same path through the lap sheet and analysis methods. Class, group, language and print
 * size come from or go to the shared Session, so a class must be loaded before a report is asked
 * for. The last functions write the class's results as a web site and keep its folder in the
 * Session.
 */
#include "drukowanie.h"

#include "analysis.h"
#include "analysistexts.h"
#include "front.h"
#include "look.h"
#include "offered.h"
#include "pageframe.h"
#include "pdfoutput.h"
#include "qtcanvas.h"
#include "record.h"
#include "reportnames.h"
#include "safeoutput.h"
#include "scaler.h"
#include "shortstring.h"
#include "site.h"
#include "sitewriter.h"
#include "texts.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPrinter>
#include <QShortcut>

namespace qbx {

namespace {

// Colours are 0x00BBGGRR, as colourFromBgr takes them: 0x002068FF is red FF, green 68, blue 20, an
// orange. Read as RGB it would come out blue.
constexpr std::uint32_t silver = 0x00C0C0C0;
constexpr std::uint32_t teal = 0x00808000;
constexpr std::uint32_t checkedColour = 0x002068FF;
constexpr std::uint32_t uncheckedColour = 0x00B0CAFF;
constexpr std::uint32_t white = 0x00FFFFFF;
constexpr QSize windowSize(670, 535);

// Sets both the Window and the Button role, so that one call serves panels, group boxes and radio
// buttons alike. Without autoFillBackground a child widget would let its parent's colour show
// through.
void paint(QWidget *w, std::uint32_t colour) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colourFromBgr(colour));
    p.setColor(QPalette::Button, colourFromBgr(colour));
    w->setPalette(p);
}

} // namespace

QString noPrinterText(Language language) {
    return textIn(
        language,
        u"   Brak zainstalowanej drukarki.   \r\n\r\n Czy zapisać wydruk do pliku PDF ? ");
}

// The reason is appended as it comes, untranslated; only the heading follows the language.
QString printFailureText(const QString &reason, Language language) {
    return textIn(language, u"   Błąd drukowania   \r\n\r\n ") + reason + u' ';
}

QString overwriteQuestionText(const QString &path, Language language) {
    return textIn(language, u"   Plik już istnieje:   \r\n ") + QDir::toNativeSeparators(path) +
           textIn(language, u" \r\n\r\n Czy zastąpić go nowym wydrukiem ? ");
}

QString protectedFileText(const QString &path, Language language) {
    return textIn(language, u"   Tego pliku nie można zastąpić wydrukiem:   \r\n ") +
           QDir::toNativeSeparators(path) +
           textIn(language, u" \r\n\r\n To plik wyników lub konfiguracji. Wybierz inną nazwę. ");
}

// Every control is placed in the fixed coordinates of a 670 x 535 window, and the scaler is made
// once they are all in place. The widgets belong to their Qt parents, so none is deleted by hand.
// Captions given as an empty string are filled in by showFixedTexts.
Tdruk::Tdruk(Session &session, MessageDialogs &dialogs, PrinterPlatform &printers, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint),
      session_(session), dialogs_(dialogs), printers_(printers),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    resize(windowSize);
    paint(this, silver);

    Panel1 = new Panel(this, teal);
    Panel1->setGeometry(10, 8, 650, 38);
    Panel1->setFont(pixelFont(QStringLiteral("Arial"), 18, true));
    QPalette yellowText = Panel1->palette();
    yellowText.setColor(QPalette::WindowText, Qt::yellow);
    Panel1->setPalette(yellowText);
    Panel1->setBevels(true);

    // Gives every push button the same font and makes this window its owner.
    auto button = [this](const QString &caption, const QRect &geometry) {
        auto *b = new QPushButton(caption, this);
        b->setGeometry(geometry);
        b->setFont(pixelFont(QStringLiteral("Arial"), 15, true));
        return b;
    };
    SpeedButton0 = button(QStringLiteral("   Drukuj liste startową"), {10, 54, 320, 34});
    for (int tag = 0; tag < 4; ++tag) {
        // The tag counts from 0 and the caption from 1: tag 2 reads "biegu 3" and sits at y = 92 +
        // 38 * 2 = 168.
        heatButtons[tag] = button(QStringLiteral("Drukuj wyniki biegu ") + QString::number(tag + 1),
                                  {10, 92 + 38 * tag, 320, 34});
        // The tag is captured by value, since the loop variable is gone by the time of a click.
        // SpeedButton1Click gets it still counted from 0.
        connect(heatButtons[tag], &QPushButton::clicked, this,
                [this, tag] { SpeedButton1Click(tag); });
    }
    SpeedButton10 = button(QStringLiteral("Drukuj wyniki biegu finałowego"), {10, 244, 320, 34});
    SpeedButton5 = button(QStringLiteral("Drukuj zestawienie biegów"), {340, 54, 320, 34});
    SpeedButton6 = button(QString(), {340, 92, 320, 34});
    Button1 = button(QString(), {340, 130, 320, 34});
    SpeedButton15 = button(QStringLiteral("   Wyjście bez drukowania"), {340, 244, 320, 34});
    connect(SpeedButton0, &QPushButton::clicked, this, &Tdruk::SpeedButton0Click);
    connect(SpeedButton10, &QPushButton::clicked, this, &Tdruk::SpeedButton10Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &Tdruk::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &Tdruk::SpeedButton6Click);
    connect(SpeedButton15, &QPushButton::clicked, this, &Tdruk::SpeedButton15Click);
    connect(Button1, &QPushButton::clicked, this, &Tdruk::Button1Click);

    GroupBox2 = new QGroupBox(QStringLiteral(" Wielkośc wydruku "), this);
    GroupBox2->setGeometry(340, 168, 320, 70);
    paint(GroupBox2, uncheckedColour);
    RadioButton1 = new QRadioButton(QStringLiteral("Normalny  "), GroupBox2);
    RadioButton1->setGeometry(12, 28, 140, 30);
    RadioButton2 = new QRadioButton(QStringLiteral("  Mały     "), GroupBox2);
    RadioButton2->setGeometry(166, 28, 140, 30);
    for (QRadioButton *r : {RadioButton1, RadioButton2})
        r->setFont(pixelFont(QStringLiteral("Arial"), 15, true));
    // Connected to clicked, not toggled, so that setChecked in choosePrintSize does not call back
    // into the handlers.
    connect(RadioButton1, &QRadioButton::clicked, this,
            [this] { RadioButton1Click(RadioButton1); });
    connect(RadioButton2, &QRadioButton::clicked, this,
            [this] { RadioButton2Click(RadioButton2); });

    GroupBox1 = new QGroupBox(QStringLiteral("  Komentarz do wydruku "), this);
    GroupBox1->setGeometry(10, 290, 650, 198);
    for (int i = 0; i < 5; ++i) {
        auto *e = new QLineEdit(GroupBox1);
        e->setGeometry(10, 26 + 33 * i, 630, 28);
        e->setMaxLength(80);
        e->setFrame(false);
        e->setFont(pointFont(QStringLiteral("Courier New"), 10));
        // The tags 501 to 505 are how eventFilter tells which comment line a key was pressed in;
        // they must stay consecutive and in the order of edits.
        e->setProperty("tag", 501 + i);
        e->installEventFilter(this);
        edits[i] = e;
    }
    Button4 = button(QStringLiteral("Czyść text"), {500, 494, 160, 32});
    connect(Button4, &QPushButton::clicked, this, &Tdruk::Button4Click);
    previewButton = button(QString(), {10, 494, 160, 32});
    previewButton->setCheckable(true);
    // Narrow: it lies between the preview and site buttons.
    analysisButton = button(QString(), {174, 494, 77, 32});
    analysisButton->setCheckable(true);
    siteButton = button(QString(), {255, 494, 160, 32});
    connect(siteButton, &QPushButton::clicked, this, &Tdruk::siteButtonClick);
    // Needs all the buttons above to exist, since it sets their texts and tooltips through the
    // member pointers.
    showFixedTexts();
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &Tdruk::SpeedButton15Click);
    showKeyboardFocus(this);
    // Resized or maximised, the layout scales as a whole.
    scaler_ = new WindowScaler(this, windowSize);

    // setChecked emits no clicked signal, so choosePrintSize does not run here: the colours are
    // painted by hand and the configured print size in the session is left as it is.
    RadioButton1->setChecked(true);
    setRadioColours();
    paint(GroupBox1, white);
    FormCreate();
}

// Defaulted here, where QPrinter is a complete type, as the unique_ptr that holds the printer
// needs for deleting it.
Tdruk::~Tdruk() = default;

// Cheap to call often: the texts are rebuilt only when the session has a language and it differs
// from the one now shown.
void Tdruk::followLanguage() {
    if (session_.language != Language::None && session_.language != fixedTextsLanguage_)
        showFixedTexts();
}

void Tdruk::showFixedTexts() {
    // With no language set in the session, the texts stay in the language they were last shown in.
    const Language language =
        session_.language == Language::None ? fixedTextsLanguage_ : session_.language;
    fixedTextsLanguage_ = language;
    const auto t = [language](const char16_t *polish) { return textIn(language, polish); };
    setWindowTitle(t(u"Drukowanie"));
    SpeedButton6->setText(t(u"Drukuj zestawienie przed finałem"));
    Button1->setText(t(u"Właściwości drukowania..."));
    previewButton->setText(t(u"Podgląd"));
    previewButton->setToolTip(t(u"Przyciski pokazują wydruk w podglądzie"));
    analysisButton->setText(analysisText(AnalysisText::PrintToggle, language));
    analysisButton->setToolTip(analysisText(AnalysisText::PrintToggleHint, language));
    siteButton->setText(t(u"Strona WWW"));
    siteButton->setToolTip(t(u"Zapisuje stronę WWW z wynikami klasy w wybranym folderze"));
    SpeedButton0->setToolTip(t(u"Drukuje listę startową grupy"));
    for (int tag = 0; tag < 4; ++tag)
        heatButtons[tag]->setToolTip(t(u"Drukuje wyniki biegu ") + QString::number(tag + 1));
    SpeedButton10->setToolTip(t(u"Drukuje wyniki biegu finałowego"));
    SpeedButton5->setToolTip(t(u"Drukuje zestawienie wszystkich biegów grupy"));
    SpeedButton6->setToolTip(t(u"Drukuje zestawienie wyników przed finałem"));
    Button1->setToolTip(t(u"Wybór drukarki i jej ustawień"));
    SpeedButton15->setToolTip(t(u"Zamyka okno bez drukowania (Esc)"));
    Button4->setToolTip(t(u"Czyści wszystkie wiersze komentarza"));
    RadioButton1->setToolTip(t(u"Wydruk normalnej wielkości, z komentarzem"));
    RadioButton2->setToolTip(t(u"Wydruk pomniejszony, bez komentarza"));
    printers_.setLanguage(language);
    if (isVisible())
        showGroupTitle(); // the window is open: its title line too
}

// Empties the five comment lines, both when the window is built and when the clear button is
// pressed.
void Tdruk::FormCreate() {
    for (QLineEdit *e : edits)
        e->clear();
}

// Opens the window for one group, with just the buttons whose reports offeredReports finds for it.
// A group that printableGroup refuses leaves the window untouched. The group is kept in
// shownGroup_ for the title; the button handlers read session_.currentGroup instead.
void Tdruk::CoWyswietlacDruk(int group) {
    if (!printableGroup(group))
        return;
    const ClassData &shown = *session_.loadedClass;
    const OfferedReports offered = offeredReports(shown, group);
    shownGroup_ = group;
    showGroupTitle();
    // offered.heats is a count: with 2, the buttons of tags 0 and 1 show and those of 2 and 3 are
    // hidden.
    for (int h = 0; h < 4; ++h)
        heatButtons[h]->setVisible(h < offered.heats);
    SpeedButton10->setVisible(offered.finalResults);
    SpeedButton5->setVisible(offered.summary);
    SpeedButton6->setVisible(offered.beforeFinal);
    SpeedButton0->setVisible(offered.startList);
    previewButton->setChecked(false);  // every opening starts by printing
    analysisButton->setChecked(false); // and with the results themselves
    // The analysis goes with the heat results: offered only where they are.
    analysisButton->setVisible(offered.heats > 0 || offered.finalResults);
    // Placed while hidden: the window manager then puts the frame there, every time.
    move(450, 150);
    // Fitted to the screen at the first opening only; later openings keep the size the window has
    // by then.
    if (!shownBefore_) {
        shownBefore_ = true;
        scaler_->fitToScreen(screen());
    }
    show();
    raise();
    activateWindow();
}

// Group 0 stands for the final: its title has a text of its own and no number, while other groups
// end in their number. Needs a loaded class, which is why showFixedTexts calls it only while the
// window is open.
void Tdruk::showGroupTitle() {
    const ClassData &shown = *session_.loadedClass;
    const Language language = session_.language;
    const int group = shownGroup_;
    Panel1->setCaption(group == 0 ? classNameOf(shown, 0) + printText(1062, language)
                                  : classNameOf(shown, group) + printText(1061, language) +
                                        QString::number(group));
}

void Tdruk::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // With the small print size the comment lines are hidden and cannot take the focus, hence the
    // check.
    if (edits[0]->isVisible())
        edits[0]->setFocus();
}

// Escape, the exit button and a finished or abandoned job started here all end in this handler,
// through close(). Qt sends the close event even to a window already hidden, so closed() is also
// emitted after printJob has hidden it. The window is hidden first, so listeners find it gone.
void Tdruk::closeEvent(QCloseEvent *event) {
    event->accept();
    hide();
    emit closed();
}

void Tdruk::SpeedButton15Click() {
    close();
}

void Tdruk::Button1Click() {
    // A PDF file chosen there names the folder the next reports are saved in.
    if (printers_.runPrinterSetup(*printer_, this) && pdfChosenAsPrinter())
        lastSaveFolder_ = QFileInfo(printer_->outputFileName()).absolutePath();
}

void Tdruk::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // Minimised, the window would leave the disabled main window with no way back.
    keepFromMinimising(this, event);
}

void Tdruk::Button4Click() {
    FormCreate();
    if (edits[0]->isVisible())
        edits[0]->setFocus();
}

// The checked size gets the strong colour and the other the pale one. Nothing repaints them by
// itself, so this must follow every change of the checked button.
void Tdruk::setRadioColours() {
    paint(RadioButton1, RadioButton1->isChecked() ? checkedColour : uncheckedColour);
    paint(RadioButton2, RadioButton2->isChecked() ? checkedColour : uncheckedColour);
}

// The one place where the print size changes: it keeps printSize_, the radio buttons, the comment
// box and the session's configuration in step. Setting one of these alone would let the window
// show a size other than the one printed.
void Tdruk::choosePrintSize(PrintSize size) {
    const bool normal = size == PrintSize::Normal;
    printSize_ = size;
    (normal ? RadioButton1 : RadioButton2)->setChecked(true);
    setRadioColours();
    GroupBox1->setEnabled(normal);
    paint(GroupBox1, normal ? white : silver);
    for (QLineEdit *e : edits) {
        if (normal)
            e->show();
        else
            e->hide(); // the texts stay for the next normal print
    }
    Button4->setEnabled(normal);
    // Changes the configuration in memory only; nothing is written to disk here.
    session_.configuration.records[configPrintSizeEntry].value =
        normal ? printSizeNormal : printSizeSmall;
}

// Goes through the click handlers so that a configured size has the same effects as a chosen one.
// They ignore their argument, so nullptr will do. Any value but Small counts as normal.
void Tdruk::applyConfiguredPrintSize(ConfiguredPrintSize size) {
    if (size == ConfiguredPrintSize::Small)
        RadioButton2Click(nullptr);
    else
        RadioButton1Click(nullptr);
}

void Tdruk::RadioButton1Click(QObject *) {
    choosePrintSize(PrintSize::Normal);
}

void Tdruk::RadioButton2Click(QObject *) {
    choosePrintSize(PrintSize::Small);
}

// Lets Enter and the arrow keys move between the comment lines like rows of a form. Other events
// and keys go on to the base class, so typing works as usual.
bool Tdruk::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // The third line has tag 503 and gives index 2. A widget without the property reads as 0 and
    // gives -501, which the range check below turns away.
    const int index = watched->property("tag").toInt() - 501;
    if (index < 0 || index > 4)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        if (index < 4)
            edits[index + 1]->setFocus();
        // Consumed on the last line too, where there is nowhere to go: the focus stays and the key
        // does nothing else. Up on the first line behaves the same way.
        return true;
    }
    if (key == Qt::Key_Up) {
        if (index > 0)
            edits[index - 1]->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A copy of the window's choices, so a job draws from one fixed set. The comments are filled in
// for the small size as well; hidden lines keep their texts.
PrintSettings Tdruk::settings() const {
    PrintSettings s;
    s.size = printSize_;
    for (int i = 0; i < 5; ++i)
        s.comments[i] = edits[i]->text();
    s.language = session_.language;
    return s;
}

bool Tdruk::pdfChosenAsPrinter() const {
    // Without a file name it is only Qt's default when no printer is installed.
    return printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty();
}

void Tdruk::setResultsFile(const QString &path) {
    resultsFile_ = path;
}

// The files a printout must never replace: the configuration and, once setResultsFile has named
// one, the results file. Both choosePdfTarget and printToPdfFile get this list.
QStringList Tdruk::inputFiles() const {
    QStringList inputs{defaultConfigPath(session_.programDir)};
    if (!resultsFile_.isEmpty())
        inputs << resultsFile_;
    return inputs;
}

// The first that is known wins: the folder of the last PDF saved or chosen in the printer setup,
// the results file's folder, the data folder, and at last the user's home.
QString Tdruk::saveFolder() const {
    if (!lastSaveFolder_.isEmpty())
        return lastSaveFolder_;
    if (!resultsFile_.isEmpty())
        return QFileInfo(resultsFile_).absolutePath();
    return session_.dataDir.isEmpty() ? QDir::homePath() : session_.dataDir;
}

// The owner is the window the message belongs to; it differs from this one when a lap sheet or
// analysis was asked for elsewhere.
DialogAnswer Tdruk::ask(DialogKind kind, const QString &text, DialogButtons buttons,
                        QWidget *owner) {
    MessageRequest request{kind, text, buttons, std::nullopt, {}};
    request.owner = owner;
    return dialogs_.show(request);
}

// Asks for a file until the answer can be used. Returns an absolute path, or nullopt when the
// dialog is cancelled or gives an empty name.
std::optional<QString> Tdruk::choosePdfTarget(const QString &fileName, QWidget *asker) {
    QString suggested = QDir(saveFolder()).filePath(fileName);
    for (;;) {
        const std::optional<QString> chosen = printers_.choosePdfFile(asker, suggested);
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        const QString path = QFileInfo(*chosen).absoluteFilePath();
        suggested = path; // a No goes back to the dialog on the same name
        // Checked before the question about replacing, so that the user is never asked to confirm
        // overwriting a file that is then refused.
        if (!outputInputConflict(path, inputFiles()).isEmpty()) {
            ask(DialogKind::Error, protectedFileText(path, session_.language), DialogButtons::Ok,
                asker);
            continue;
        }
        // Anything but a Yes, a dismissed question included, leads back to the file dialog.
        if (QFileInfo::exists(path) &&
            ask(DialogKind::Confirmation, overwriteQuestionText(path, session_.language),
                DialogButtons::YesNo, asker) != DialogAnswer::Yes)
            continue;
        return path;
    }
}

// Settles the destination first, with all its questions, and only then hides the window and draws.
// When the print window itself asked, it closes on every way out; any other asker stays open and
// gets the messages. Destination::Printer is a wish: it still becomes a PDF when one was chosen as
// the printer, or when no printer is installed and the user agrees.
void Tdruk::printJob(const Job &job, QWidget *asker, Destination destination) {
    const bool fromHere = asker == this;
    // A PDF chosen in the printer dialog stays the printer, but every job gets its own file.
    const auto giveUp = [this, fromHere] {
        if (fromHere)
            close();
    };
    bool toPdf = destination == Destination::Pdf || pdfChosenAsPrinter();
    if (!toPdf && !printers_.printerInstalled()) {
        if (ask(DialogKind::Warning, noPrinterText(session_.language), DialogButtons::YesNo,
                asker) != DialogAnswer::Yes)
            return giveUp();
        toPdf = true;
    }
    std::optional<QString> pdf;
    // Assigns and tests at once: a job bound for a PDF without a file chosen is given up, while
    // one for a real printer leaves pdf empty, which later picks the drawing branch.
    if (toPdf && !(pdf = choosePdfTarget(job.fileName, asker)))
        return giveUp();
    // Drawing keeps this thread busy, so the opener is repainted at once; waiting for the event
    // loop would leave the place of the hidden window unpainted until the job is done.
    if (fromHere) {
        hide();
        if (opener_)
            opener_->repaint();
    }
    const PrintSettings current = settings();
    const auto draw = [&](PageCanvas &canvas) { return job.draw(canvas, current); };
    QString error;
    bool ok = false;
    if (pdf) {
        // A PDF set up in the printer dialog prints through printer_ and so keeps the settings
        // made there. Otherwise a fresh A4 PDF printer is used, and the real printer's settings
        // stay untouched.
        std::unique_ptr<QPrinter> a4;
        if (!pdfChosenAsPrinter())
            a4 = makePdfPrinter(QString());
        ok = printToPdfFile(a4 ? *a4 : *printer_, *pdf, inputFiles(), draw, error);
    } else {
        QtPrinterCanvas canvas(*printer_);
        ok = draw(canvas);
        // Read whatever the outcome, but shown only if drawing reported failure.
        error = canvas.errorText();
    }
    // Whatever happened, this window closes and gives its opener back, which then reports.
    QWidget *reportTo = fromHere ? opener_ : asker;
    if (fromHere)
        close();
    if (!ok) {
        ask(DialogKind::Error, printFailureText(error, session_.language), DialogButtons::Ok,
            reportTo);
    } else if (pdf) {
        // Only a successful save moves the remembered folder; a failed one leaves the next
        // suggestion where it was.
        lastSaveFolder_ = QFileInfo(*pdf).absolutePath();
        printers_.notifySaved(reportTo, *pdf);
    }
}

namespace {

// The preview's page keeps the orientation the report printed in; the job frame restores
// the printer's own when the report ends.
class PreviewCanvas : public QtPrinterCanvas {
public:
    using QtPrinterCanvas::QtPrinterCanvas;
    bool beginDocument() override {
        // Noted before the base class begins the document, because the report may set the
        // orientation back at its end and the preview needs the one it was drawn in.
        used_ = orientation();
        return QtPrinterCanvas::beginDocument();
    }
    PageOrientation used() const { return used_; }

private:
    PageOrientation used_ = PageOrientation::Portrait;
};

} // namespace

// Shows the job without closing the print window: leaving the preview without printing or saving
// returns to it with its choices intact. Printing or saving hands the same job to printJob, which
// draws it anew.
void Tdruk::previewJob(const Job &job, QWidget *asker) {
    // The page as the chosen printer would print it; without one, as the A4 PDF it becomes.
    std::unique_ptr<QPrinter> a4;
    if (!pdfChosenAsPrinter() && !printers_.printerInstalled())
        a4 = makePdfPrinter(QString());
    QPrinter &printer = a4 ? *a4 : *printer_;
    // printer may be the member that later jobs share, so its orientation is put back after the
    // preview. Otherwise a landscape report would turn the next one as well.
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    const PrintSettings current = settings();
    // Makes a new canvas at each call, so the page can be drawn again for whatever printer the
    // preview passes in. The settings were copied before and stay the same from one drawing to the
    // next.
    const PreviewChoice choice = printers_.runPreview(printer, asker, [&](QPrinter &p) {
        PreviewCanvas canvas(p);
        job.draw(canvas, current);
        canvas.setOrientation(canvas.used());
    });
    printer.setPageOrientation(before); // the preview kept the report's
    if (choice == PreviewChoice::Print)
        printJob(job, asker, Destination::Printer);
    else if (choice == PreviewChoice::SavePdf)
        printJob(job, asker, Destination::Pdf);
}

// The preview button decides at the moment of the click. A job sent to the printer may still end
// as a PDF, as printJob decides.
void Tdruk::dispatch(const Job &job) {
    if (previewButton->isChecked())
        previewJob(job, this);
    else
        printJob(job, this, Destination::Printer);
}

// Each job holds the class it prints, so that it stays whole while dialogs are open.
void Tdruk::SpeedButton0Click() {
    const int group = session_.currentGroup;
    const auto data = session_.loadedClass;
    // Copied into the job like the class pointer, so a change to the configuration while a dialog
    // is open does not reach this printout.
    const QStringList transponders = session_.configuration.transponders;
    dispatch({[data, group, transponders](PageCanvas &c, const PrintSettings &s) {
                  return DrukujRaport0(c, *data, group, transponders, s);
              },
              startListFileName(*data, group, session_.language)});
}

// The heat counts from 0 here, as the button tags do. With the analysis button down, the same heat
// is printed as its analysis instead of its results.
void Tdruk::SpeedButton1Click(int heat) {
    const int group = session_.currentGroup;
    const auto data = session_.loadedClass;
    if (analysisButton->isChecked())
        return dispatch(analysisJob(group, heat));
    dispatch({[data, group, heat](PageCanvas &c, const PrintSettings &s) {
                  return printHeatResults(c, *data, group, heat, s);
              },
              heatResultsFileName(*data, group, heat, session_.language)});
}

void Tdruk::SpeedButton10Click() {
    const auto data = session_.loadedClass;
    if (analysisButton->isChecked())
        return dispatch(analysisJob(0, 0));
    dispatch({[data](PageCanvas &c, const PrintSettings &s) {
                  return printHeatResults(c, *data, 0, 0, s);
              },
              finalResultsFileName(*data, session_.language)});
}

void Tdruk::SpeedButton5Click() {
    const int group = session_.currentGroup;
    const auto data = session_.loadedClass;
    dispatch({[data, group](PageCanvas &c, const PrintSettings &s) {
                  return printHeatSummary(c, *data, group, s);
              },
              summaryFileName(*data, group, session_.language)});
}

void Tdruk::SpeedButton6Click() {
    const auto data = session_.loadedClass;
    dispatch(
        {[data](PageCanvas &c, const PrintSettings &s) { return printBeforeFinal(c, *data, s); },
         beforeFinalFileName(*data, session_.language)});
}

// Unlike the analysis and heat result jobs, this one takes heats counted from 1 to 4, which its
// two callers check before building it. The file name is made now, in the language of the moment.
Tdruk::Job Tdruk::lapSheetJob(int group, int slot, int heat) const {
    const auto data = session_.loadedClass;
    return {[data, group, slot, heat](PageCanvas &c, const PrintSettings &s) {
                return DrukujRaport5(c, *data, group, slot, heat, s);
            },
            lapSheetFileName(*data, group, slot, heat, session_.language)};
}

void Tdruk::printLapSheet(int group, int slot, int heat, QWidget *asker) {
    if (heat >= 1 && heat <= 4) // no heat button down: nothing is printed
        printJob(lapSheetJob(group, slot, heat), asker, Destination::Printer);
}

// Has the same limits as printLapSheet: a heat outside 1 to 4 is ignored without a message.
void Tdruk::previewLapSheet(int group, int slot, int heat, QWidget *asker) {
    if (heat >= 1 && heat <= 4)
        previewJob(lapSheetJob(group, slot, heat), asker);
}

// Heats count from 0 here. Group and heat are not checked: printAnalysis and previewAnalysis test
// them first, and the buttons pass their own tags or 0, 0 for the final.
Tdruk::Job Tdruk::analysisJob(int group, int heat) const {
    const auto data = session_.loadedClass;
    return {[data, group, heat](PageCanvas &c, const PrintSettings &s) {
                return printHeatAnalysis(c, *data, group, heat, s);
            },
            analysisFileName(*data, group, heat, session_.language)};
}

// A group that cannot be printed, or a heat outside 0 to 3, is ignored silently. The first heat is
// 0 here but 1 in printLapSheet.
void Tdruk::printAnalysis(int group, int heat, QWidget *asker) {
    if (printableGroup(group) && heat >= 0 && heat <= 3)
        printJob(analysisJob(group, heat), asker, Destination::Printer);
}

void Tdruk::previewAnalysis(int group, int heat, QWidget *asker) {
    if (printableGroup(group) && heat >= 0 && heat <= 3)
        previewJob(analysisJob(group, heat), asker);
}

// Puts a configured caption on the control it names. Entries for other windows and names not
// listed here are ignored. SpeedButton6 and Button1 are not among them: their texts come from
// showFixedTexts.
void Tdruk::applyCaption(const CaptionEntry &entry) {
    if (entry.target != CaptionTarget::PrintWindow)
        return;
    const QString &c = entry.component;
    QWidget *target = nullptr;
    // The length test keeps SpeedButton10 and SpeedButton15, 13 characters long, out of the heat
    // range although their twelfth character is a 1. SpeedButton3 has 12, and '3' - '1' gives
    // heatButtons[2].
    if (c == u"SpeedButton0")
        target = SpeedButton0;
    else if (c.startsWith(u"SpeedButton") && c.size() == 12 && c[11] >= u'1' && c[11] <= u'4')
        target = heatButtons[c[11].unicode() - u'1'];
    else if (c == u"SpeedButton5")
        target = SpeedButton5;
    else if (c == u"SpeedButton10")
        target = SpeedButton10;
    else if (c == u"SpeedButton15")
        target = SpeedButton15;
    else if (c == u"Button4")
        target = Button4;
    // The cast of a null target gives null too, so a name that matched no push button falls
    // through to the group boxes and radio buttons.
    if (auto *b = qobject_cast<QAbstractButton *>(target))
        b->setText(entry.text);
    else if (c == u"GroupBox1")
        GroupBox1->setTitle(entry.text);
    else if (c == u"GroupBox2")
        GroupBox2->setTitle(entry.text);
    else if (c == u"RadioButton1")
        RadioButton1->setText(entry.text);
    else if (c == u"RadioButton2")
        RadioButton2->setText(entry.text);
}

void Tdruk::siteButtonClick() {
    const Language language = session_.language;
    // An empty folder means that the user cancelled the choice, so nothing is written or reported.
    if (siteFolderFor(session_, dialogs_, this, language).isEmpty())
        return;
    const QString problem = writeSessionSite(session_);
    if (problem.isEmpty())
        ask(DialogKind::Information, siteWrittenText(session_.siteFolder, language),
            DialogButtons::Ok, this);
    else
        ask(DialogKind::Error, siteFailureText(problem, language), DialogButtons::Ok, this);
}

// Asks for the folder only while the session has none, then stores it there, so later calls return
// it without a dialog. After a cancel the stored folder stays empty, an empty string is returned,
// and the next call asks again.
QString siteFolderFor(Session &session, MessageDialogs &dialogs, QObject *owner,
                      Language language) {
    if (!session.siteFolder.isEmpty())
        return session.siteFolder;
    FolderRequest request;
    request.title = textIn(language, u"Folder strony WWW");
    request.start = session.dataDir.isEmpty() ? QDir::homePath() : session.dataDir;
    request.owner = owner;
    const std::optional<QString> chosen = dialogs.chooseFolder(request);
    if (chosen && !chosen->isEmpty())
        session.siteFolder = QFileInfo(*chosen).absoluteFilePath();
    return session.siteFolder;
}

// Returns an empty string on success and the writer's error otherwise. It shows no dialog and
// chooses no folder: session.siteFolder must be set, through siteFolderFor for instance, and a
// class must be loaded.
QString writeSessionSite(const Session &session) {
    // The configuration and the class's own file, if it has a path, go along as the inputs, the
    // same kinds of file that inputFiles lists for PDF output.
    QStringList inputs{defaultConfigPath(session.programDir)};
    if (!session.loadedClass->path.isEmpty())
        inputs << session.loadedClass->path;
    SiteOptions options;
    options.language = session.language;
    options.transponders = session.configuration.transponders;
    options.refresh = session.keepSiteCurrent;
    const SiteWriteResult written =
        writeClassSite(*session.loadedClass, options, session.siteFolder, inputs);
    return written.ok ? QString() : written.error;
}

QString siteWrittenText(const QString &folder, Language language) {
    return textIn(language, u"Strona WWW z wynikami zapisana w folderze\r\n") +
           QDir::toNativeSeparators(folder);
}

QString siteFailureText(const QString &reason, Language language) {
    return textIn(language, u"Strona WWW nie została zapisana.\r\n") + reason;
}

} // namespace qbx
