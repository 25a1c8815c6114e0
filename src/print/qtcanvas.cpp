#include "qtcanvas.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPrinter>

#include <algorithm>

namespace qbx {

Qt::PenStyle qtPenStyle(LineStyle style) {
    switch (style) {
    case LineStyle::Dash:
        return Qt::DashLine;
    case LineStyle::Dot:
        return Qt::DotLine;
    case LineStyle::DashDot:
        return Qt::DashDotLine;
    case LineStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

void installPrintFontSubstitutes() {
    // Once per process: a change of the substitutes while another thread lays out text
    // pulls the fonts from under it.
    static const bool installed = [] {
        for (const char *name : {"Courier New", "Courier new", "courier new"})
            QFont::insertSubstitution(QString::fromLatin1(name), QStringLiteral("Liberation Mono"));
        return true;
    }();
    Q_UNUSED(installed);
}

QRawFont PrintFonts::base(const QFont &font) {
    const auto key = std::make_pair(font.family(), font.bold());
    auto found = loaded_.find(key);
    if (found == loaded_.end())
        found = loaded_.emplace(key, QRawFont::fromFont(font)).first;
    return found->second;
}

QtPrinterCanvas::QtPrinterCanvas(QPrinter &printer, PrintFonts *fonts)
    : printer_(printer), fonts_(fonts ? *fonts : ownFonts_), pen_(Qt::black, 1, Qt::SolidLine),
      brush_(Qt::NoBrush) {
    // Once per process: canvases drawn at the same time on several threads must not write
    // the font table while the others read it.
    [[maybe_unused]] static const bool substituted = (installPrintFontSubstitutes(), true);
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
    face_ = nullptr; // the printer may have another resolution by now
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
    face_ = nullptr;
}

void QtPrinterCanvas::setFontSize(int points) {
    font_.setPointSize(std::clamp(points, 1, 500));
    face_ = nullptr;
}

void QtPrinterCanvas::setFontBold(bool bold) {
    font_.setBold(bold);
    face_ = nullptr;
}

const QtPrinterCanvas::Face &QtPrinterCanvas::face() {
    if (face_)
        return *face_;
    const int dpi = printer_.resolution();
    const FaceKey key(font_.family(), font_.pointSize(), font_.bold(), dpi);
    auto found = faces_.find(key);
    if (found == faces_.end()) {
        Face f;
        const qreal pixels = qreal(font_.pointSize()) * dpi / 72;
        // Every size a copy of the one font loaded for the family and style: Qt loads a font
        // under a lock that every thread printing at the same time waits for, and matches
        // it in the system's font configuration; a copy at another size needs neither.
        f.raw = fonts_.base(font_);
        if (f.raw.isValid()) {
            f.raw.setPixelSize(pixels);
            f.ascent = qRound(f.raw.ascent());
        } else {
            f.ascent = QFontMetrics(font_, &printer_).ascent();
        }
        f.cell = 0.6 * pixels;
        found = faces_.emplace(key, f).first;
    }
    face_ = &found->second;
    return *face_;
}

void QtPrinterCanvas::setPen(std::uint32_t colour, int width) {
    pen_ = QPen(canvasColour(colour), std::max(width, 0), pen_.style(), Qt::SquareCap);
}

void QtPrinterCanvas::setLineStyle(LineStyle style) {
    pen_.setStyle(qtPenStyle(style));
}

void QtPrinterCanvas::drawPolyline(const std::vector<QPoint> &points) {
    if (!painter_.isActive() || points.empty())
        return;
    painter_.setPen(pen_);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPolyline(points.data(), int(points.size()));
}

void QtPrinterCanvas::drawPolygon(const std::vector<QPoint> &points) {
    if (!painter_.isActive() || points.empty())
        return;
    painter_.setPen(pen_);
    painter_.setBrush(brush_);
    painter_.drawPolygon(points.data(), int(points.size()));
}

void QtPrinterCanvas::drawEllipse(int cx, int cy, int rx, int ry) {
    if (!painter_.isActive())
        return;
    painter_.setPen(pen_);
    painter_.setBrush(brush_);
    painter_.drawEllipse(QPoint(cx, cy), rx, ry);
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
    if (!painter_.isActive() || text.isEmpty())
        return;
    painter_.setPen(QPen(pen_.color()));
    const Face &f = face();
    // The canvas's point is the cell's top-left corner; Qt draws on the baseline.
    const QPointF baseline(x, y + f.ascent);
    const int n = int(text.size());
    glyphs_.resize(std::size_t(n));
    int count = n;
    // A surrogate pair would make one glyph of two cells: such a text is left to Qt whole.
    if (!f.raw.isValid() ||
        !f.raw.glyphIndexesForChars(text.constData(), n, glyphs_.data(), &count) || count != n) {
        painter_.setFont(font_);
        painter_.drawText(baseline, text);
        return;
    }
    // Glyph 0 is the font's box for a character it lacks: such characters go to Qt's font
    // fallback, each in its own cell, and the run keeps what the font has.
    positions_.resize(std::size_t(n));
    missing_.clear();
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const quint32 glyph = glyphs_[std::size_t(i)];
        if (glyph == 0) {
            missing_.push_back(i);
            continue;
        }
        glyphs_[std::size_t(kept)] = glyph;
        positions_[std::size_t(kept)] = QPointF(i * f.cell, 0);
        ++kept;
    }
    if (kept > 0) {
        QGlyphRun run;
        run.setRawFont(f.raw);
        run.setRawData(glyphs_.data(), positions_.data(), kept);
        painter_.drawGlyphRun(baseline, run);
    }
    if (!missing_.empty()) {
        painter_.setFont(font_);
        for (const int i : missing_)
            painter_.drawText(baseline + QPointF(i * f.cell, 0), QString(text.at(i)));
    }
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
