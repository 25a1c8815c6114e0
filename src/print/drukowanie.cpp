#include "drukowanie.h"

#include "offered.h"
#include "pageframe.h"
#include "qtcanvas.h"
#include "record.h"
#include "shortstring.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPrinter>

namespace qbx {

namespace {

constexpr std::uint32_t silver = 0x00C0C0C0;
constexpr std::uint32_t teal = 0x00808000;
constexpr std::uint32_t checkedColour = 0x002068FF;
constexpr std::uint32_t uncheckedColour = 0x00B0CAFF;
constexpr std::uint32_t white = 0x00FFFFFF;

void paint(QWidget *w, std::uint32_t colour) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colourFromBgr(colour));
    p.setColor(QPalette::Button, colourFromBgr(colour));
    w->setPalette(p);
}

} // namespace

QString noPrinterText() {
    return QStringLiteral("   Brak zainstalowanej drukarki.   \r\n\r\n"
                          " Czy zapisać wydruk do pliku PDF ? ");
}

QString printFailureText(const QString &reason) {
    return QStringLiteral("   Błąd drukowania   \r\n\r\n ") + reason + u' ';
}

Tdruk::Tdruk(MessageDialogs &dialogs, PrinterPlatform &printers, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      dialogs_(dialogs), printers_(printers),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setWindowTitle(QStringLiteral("Drukowanie"));
    setFixedSize(670, 535);
    paint(this, silver);

    Panel1 = new Panel(this, teal);
    Panel1->setGeometry(10, 8, 650, 38);
    Panel1->setFont(pixelFont(QStringLiteral("Arial"), 18, true));
    QPalette yellowText = Panel1->palette();
    yellowText.setColor(QPalette::WindowText, Qt::yellow);
    Panel1->setPalette(yellowText);
    Panel1->setBevels(true);

    auto button = [this](const QString &caption, const QRect &geometry) {
        auto *b = new QPushButton(caption, this);
        b->setGeometry(geometry);
        b->setFont(pixelFont(QStringLiteral("Arial"), 15, true));
        return b;
    };
    SpeedButton0 = button(QStringLiteral("   Drukuj liste startową"), {10, 54, 320, 34});
    for (int tag = 0; tag < 4; ++tag) {
        heatButtons[tag] = button(QStringLiteral("Drukuj wyniki biegu ") + QString::number(tag + 1),
                                  {10, 92 + 38 * tag, 320, 34});
        connect(heatButtons[tag], &QPushButton::clicked, this,
                [this, tag] { SpeedButton1Click(tag); });
    }
    SpeedButton10 = button(QStringLiteral("Drukuj wyniki biegu finałowego"), {10, 244, 320, 34});
    SpeedButton5 = button(QStringLiteral("Drukuj zestawienie biegów"), {340, 54, 320, 34});
    SpeedButton6 = button(QStringLiteral("Drukuj zestawienie przed finałem"), {340, 92, 320, 34});
    Button1 = button(QStringLiteral("Właściwości drukowania..."), {340, 130, 320, 34});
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
        e->setProperty("tag", 501 + i);
        e->installEventFilter(this);
        edits[i] = e;
    }
    Button4 = button(QStringLiteral("Czyść text"), {500, 494, 160, 32});
    connect(Button4, &QPushButton::clicked, this, &Tdruk::Button4Click);

    RadioButton1->setChecked(true);
    setRadioColours();
    paint(GroupBox1, white);
    FormCreate();
}

Tdruk::~Tdruk() = default;

void Tdruk::FormCreate() {
    for (QLineEdit *e : edits)
        e->clear();
}

void Tdruk::CoWyswietlacDruk(int group) {
    if (!printableGroup(group))
        return;
    const OfferedReports offered = offeredReports(group);
    Panel1->setCaption(group == 0 ? classNameOf(0) + printText(1062)
                                  : classNameOf(group) + printText(1061) + QString::number(group));
    for (int h = 0; h < 4; ++h)
        heatButtons[h]->setVisible(h < offered.heats);
    SpeedButton10->setVisible(offered.finalResults);
    SpeedButton5->setVisible(offered.summary);
    SpeedButton6->setVisible(offered.beforeFinal);
    SpeedButton0->setVisible(offered.startList);
    show();
    raise();
    activateWindow();
}

void Tdruk::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    move(450, 150);
    if (edits[0]->isVisible())
        edits[0]->setFocus();
}

void Tdruk::closeEvent(QCloseEvent *event) {
    event->accept();
    hide();
    emit closed();
}

void Tdruk::SpeedButton15Click() {
    close();
}

void Tdruk::Button1Click() {
    printers_.runPrinterSetup(*printer_, this);
}

void Tdruk::Button4Click() {
    FormCreate();
    if (edits[0]->isVisible())
        edits[0]->setFocus();
}

void Tdruk::setRadioColours() {
    paint(RadioButton1, RadioButton1->isChecked() ? checkedColour : uncheckedColour);
    paint(RadioButton2, RadioButton2->isChecked() ? checkedColour : uncheckedColour);
}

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
    configRecords[configPrintSizeEntry].value = normal ? printSizeNormal : printSizeSmall;
}

void Tdruk::RadioButton1Click(QObject *) {
    choosePrintSize(PrintSize::Normal);
}

void Tdruk::RadioButton2Click(QObject *) {
    choosePrintSize(PrintSize::Small);
}

bool Tdruk::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int index = watched->property("tag").toInt() - 501;
    if (index < 0 || index > 4)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        if (index < 4)
            edits[index + 1]->setFocus();
        return true;
    }
    if (key == Qt::Key_Up) {
        if (index > 0)
            edits[index - 1]->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

PrintSettings Tdruk::settings() const {
    PrintSettings s;
    s.size = printSize_;
    for (int i = 0; i < 5; ++i)
        s.comments[i] = edits[i]->text();
    return s;
}

bool Tdruk::readyToPrint() {
    // A PDF file chosen in the printer dialog needs no installed printer.
    if (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty())
        return true;
    if (printers_.printerInstalled())
        return true;
    if (dialogs_.show(
            {DialogKind::Warning, noPrinterText(), DialogButtons::YesNo, std::nullopt, {}}) !=
        DialogAnswer::Yes)
        return false;
    const std::optional<QString> file = printers_.choosePdfFile(this);
    if (!file)
        return false;
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(*file);
    return true;
}

void Tdruk::printPage(const Report &report) {
    if (!readyToPrint())
        return;
    QtPrinterCanvas canvas(*printer_);
    if (!report(canvas, settings()))
        dialogs_.show({DialogKind::Error,
                       printFailureText(canvas.errorText()),
                       DialogButtons::Ok,
                       std::nullopt,
                       {}});
}

void Tdruk::dispatch(const Report &report) {
    hide();
    if (parentWidget())
        parentWidget()->repaint();
    printPage(report);
    // Whatever happened, the window closes and gives the main window back.
    close();
}

void Tdruk::SpeedButton0Click() {
    dispatch(
        [](PageCanvas &c, const PrintSettings &s) { return DrukujRaport0(c, currentGroup, s); });
}

void Tdruk::SpeedButton1Click(int heat) {
    dispatch([heat](PageCanvas &c, const PrintSettings &s) {
        return printHeatResults(c, currentGroup, heat, s);
    });
}

void Tdruk::SpeedButton10Click() {
    dispatch([](PageCanvas &c, const PrintSettings &s) { return printHeatResults(c, 0, 0, s); });
}

void Tdruk::SpeedButton5Click() {
    dispatch(
        [](PageCanvas &c, const PrintSettings &s) { return printHeatSummary(c, currentGroup, s); });
}

void Tdruk::SpeedButton6Click() {
    dispatch([](PageCanvas &c, const PrintSettings &s) { return printBeforeFinal(c, s); });
}

void Tdruk::printLapSheet(int group, int slot, int heat) {
    if (heat < 1 || heat > 4)
        return; // no heat button is down: nothing is printed
    printPage([group, slot, heat](PageCanvas &c, const PrintSettings &s) {
        return DrukujRaport5(c, group, slot, heat, s);
    });
}

void Tdruk::applyCaption(const CaptionEntry &entry) {
    if (entry.target != CaptionTarget::PrintWindow)
        return;
    const QString &c = entry.component;
    QWidget *target = nullptr;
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

} // namespace qbx
