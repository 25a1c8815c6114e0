#include "qtcanvas.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPrinter>

#include <algorithm>

namespace qbx {

void installPrintFontSubstitutes() {
    for (const char *name : {"Courier New", "Courier new", "courier new"})
        QFont::insertSubstitution(QString::fromLatin1(name), QStringLiteral("Liberation Mono"));
}

QtPrinterCanvas::QtPrinterCanvas(QPrinter &printer)
    : printer_(printer), pen_(Qt::black, 1, Qt::SolidLine), brush_(Qt::NoBrush) {
    installPrintFontSubstitutes();
    font_.setFamily(QStringLiteral("Courier New"));
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
    font_.setPointSize(10);
}

QtPrinterCanvas::~QtPrinterCanvas() {
    if (painter_.isActive())
        painter_.end();
}

PageOrientation QtPrinterCanvas::orientation() const {
    return printer_.pageLayout().orientation() == QPageLayout::Landscape
               ? PageOrientation::Landscape
               : PageOrientation::Portrait;
}

void QtPrinterCanvas::setOrientation(PageOrientation orientation) {
    printer_.setPageOrientation(orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
}

int QtPrinterCanvas::horizontalDpi() const {
    return printer_.resolution();
}

bool QtPrinterCanvas::beginDocument() {
    error_.clear();
    if (!painter_.begin(&printer_)) {
        error_ = printer_.outputFileName().isEmpty()
                     ? QCoreApplication::translate("qbx", "The printer cannot start a document.")
                     : QCoreApplication::translate("qbx", "Cannot write %1.")
                           .arg(printer_.outputFileName());
        return false;
    }
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    return true;
}

bool QtPrinterCanvas::endDocument() {
    const bool ended = painter_.isActive() && painter_.end();
    if (!ended || printer_.printerState() == QPrinter::Error) {
        error_ = QCoreApplication::translate("qbx", "The printer reported an error.");
        return false;
    }
    return true;
}

bool QtPrinterCanvas::newPage() {
    if (!painter_.isActive() || !printer_.newPage()) {
        error_ = QCoreApplication::translate("qbx", "The printer cannot start a new page.");
        return false;
    }
    return true;
}

void QtPrinterCanvas::setFontName(const QString &family) {
    font_.setFamily(family);
}

void QtPrinterCanvas::setFontSize(int points) {
    font_.setPointSize(std::clamp(points, 1, 500));
}

void QtPrinterCanvas::setFontBold(bool bold) {
    font_.setBold(bold);
}

void QtPrinterCanvas::setPen(std::uint32_t colour, int width) {
    pen_ = QPen(canvasColour(colour), std::max(width, 0), Qt::SolidLine, Qt::SquareCap);
}

void QtPrinterCanvas::setBrush(std::uint32_t colour, bool clear) {
    brush_ = clear ? QBrush(Qt::NoBrush) : QBrush(canvasColour(colour));
}

void QtPrinterCanvas::drawLine(int x1, int y1, int x2, int y2) {
    if (!painter_.isActive())
        return;
    painter_.setPen(pen_);
    painter_.setBrush(brush_);
    painter_.drawLine(x1, y1, x2, y2);
}

void QtPrinterCanvas::drawText(int x, int y, const QString &text) {
    if (!painter_.isActive())
        return;
    painter_.setFont(font_);
    painter_.setPen(QPen(pen_.color()));
    // The canvas's point is the cell's top-left corner; Qt draws on the baseline.
    const int ascent = QFontMetrics(font_, &printer_).ascent();
    painter_.drawText(QPoint(x, y + ascent), text);
}

std::unique_ptr<QPrinter> makePdfPrinter(const QString &path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setResolution(1200);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return printer;
}

} // namespace qbx
