#include "paintercanvas.h"

#include "qtcanvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qbx {

PainterCanvas::PainterCanvas(QPainter &painter, int dpi)
    : painter_(painter), dpi_(std::max(dpi, 1)), pen_(Qt::black, 1, Qt::SolidLine, Qt::SquareCap),
      brush_(Qt::NoBrush) {
    installPrintFontSubstitutes();
    font_.setFamily(QStringLiteral("Courier New"));
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
    setFontSize(10);
}

void PainterCanvas::setFontName(const QString &family) {
    if (font_.family() == family)
        return;
    font_.setFamily(family);
    ascent_ = -1;
}

void PainterCanvas::setFontSize(int points) {
    points_ = std::clamp(points, 1, 500);
    // In the device's dots, so that a character cell is 0.6 x the size as on paper.
    const int pixels = std::max(1, points_ * dpi_ / 72);
    if (font_.pixelSize() == pixels)
        return;
    font_.setPixelSize(pixels);
    ascent_ = -1;
}

void PainterCanvas::setFontBold(bool bold) {
    if (font_.bold() == bold)
        return;
    font_.setBold(bold);
    ascent_ = -1;
}

// A pen or brush is replaced only when it changes: the painter then sees the same one, and
// an SVG generator writes one group for all that is drawn with it.
void PainterCanvas::setPen(std::uint32_t colour, int width) {
    const QPen pen(canvasColour(colour), std::max(width, 0), pen_.style(), Qt::SquareCap);
    if (pen != pen_)
        pen_ = pen;
}

void PainterCanvas::setBrush(std::uint32_t colour, bool clear) {
    const QBrush brush = clear ? QBrush(Qt::NoBrush) : QBrush(canvasColour(colour));
    if (brush != brush_)
        brush_ = brush;
}

void PainterCanvas::setLineStyle(LineStyle style) {
    if (pen_.style() != qtPenStyle(style))
        pen_.setStyle(qtPenStyle(style));
}

void PainterCanvas::drawLine(int x1, int y1, int x2, int y2) {
    painter_.setPen(pen_);
    painter_.drawLine(x1, y1, x2, y2);
}

void PainterCanvas::drawText(int x, int y, const QString &text) {
    if (text.isEmpty())
        return;
    if (textPen_.color() != pen_.color())
        textPen_ = QPen(pen_.color());
    painter_.setPen(textPen_);
    if (ascent_ < 0) { // worked out once a font
        painter_.setFont(font_);
        ascent_ = QFontMetrics(font_).ascent();
    }
    painter_.drawText(QPoint(x, y + ascent_), text);
}

void PainterCanvas::drawPolyline(const std::vector<QPoint> &points) {
    if (points.empty())
        return;
    painter_.setPen(pen_);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPolyline(points.data(), int(points.size()));
}

void PainterCanvas::drawPolygon(const std::vector<QPoint> &points) {
    if (points.empty())
        return;
    painter_.setPen(pen_);
    painter_.setBrush(brush_);
    painter_.drawPolygon(points.data(), int(points.size()));
}

void PainterCanvas::drawEllipse(int cx, int cy, int rx, int ry) {
    painter_.setPen(pen_);
    painter_.setBrush(brush_);
    painter_.drawEllipse(QPoint(cx, cy), rx, ry);
}

} // namespace qbx
