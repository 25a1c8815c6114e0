#pragma once

#include "pagecanvas.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRawFont>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class QPrinter;

namespace qbx {

// A canvas colour ($00BBGGRR, blue in the high byte) as Qt paints it.
inline QColor canvasColour(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The Qt pen style of a canvas line style.
Qt::PenStyle qtPenStyle(LineStyle style);

// Maps the report fonts ("Courier New", in any case) to a font the system has.
// Idempotent; the printing code may run without the main window that also does it.
void installPrintFontSubstitutes();

// The fonts a thread prints with, loaded once per family and style and kept for every
// canvas the thread draws on after: loading a font takes a lock that every thread printing
// at the same time waits for. Use on one thread only.
class PrintFonts {
public:
    // The font of `font`'s family and boldness as a raw font; invalid when Qt has none.
    QRawFont base(const QFont &font);

private:
    std::map<std::pair<QString, bool>, QRawFont> loaded_;
};

// Draws on a QPrinter (a printer or a PDF file) in its device dots. Every character of a text
// takes a cell of exactly 0.6 x its size in points, as the report layouts count them, whatever
// the font's own advance and the printer's resolution.
class QtPrinterCanvas : public PageCanvas {
public:
    // `fonts`, when given, outlives the canvas and belongs to this thread.
    explicit QtPrinterCanvas(QPrinter &printer, PrintFonts *fonts = nullptr);
    ~QtPrinterCanvas() override;

    PageOrientation orientation() const override;
    void setOrientation(PageOrientation orientation) override;
    int horizontalDpi() const override;

    bool beginDocument() override;
    bool endDocument() override;
    bool newPage() override;
    QString errorText() const override { return error_; }

    void setFontName(const QString &family) override;
    void setFontSize(int points) override;
    void setFontBold(bool bold) override;
    void setPen(std::uint32_t colour, int width) override;
    void setBrush(std::uint32_t colour, bool clear) override;

    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawText(int x, int y, const QString &text) override;
    void setLineStyle(LineStyle style) override;
    void drawPolyline(const std::vector<QPoint> &points) override;
    void drawPolygon(const std::vector<QPoint> &points) override;
    void drawEllipse(int cx, int cy, int rx, int ry) override;

private:
    // A font at the printer's resolution, worked out once per family, size, style and resolution.
    struct Face {
        QRawFont raw; // at the exact fractional pixel size; invalid when Qt cannot give one
        int ascent = 0;
        qreal cell = 0; // dots per character
    };
    using FaceKey = std::tuple<QString, int, bool, int>;
    const Face &face();

    QPrinter &printer_;
    QPainter painter_;
    QFont font_;
    std::map<FaceKey, Face> faces_;
    PrintFonts ownFonts_;
    PrintFonts &fonts_;
    const Face *face_ = nullptr; // faces_'s entry for font_, or null after a font change
    std::vector<quint32> glyphs_;
    std::vector<QPointF> positions_;
    std::vector<int> missing_;
    QPen pen_;
    QBrush brush_;
    QString error_;
};

// An A4 PDF at 1200 dpi whose device origin is the paper's top-left corner.
std::unique_ptr<QPrinter> makePdfPrinter(const QString &path);

} // namespace qbx
