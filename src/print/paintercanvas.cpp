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
    font_.setFamily(family);
}

void PainterCanvas::setFontSize(int points) {
    points_ = std::clamp(points, 1, 500);
    // In the device's dots, so that a character cell is 0.6 x the size as on paper.
    font_.setPixelSize(std::max(1, points_ * dpi_ / 72));
}

void PainterCanvas::setFontBold(bool bold) {
    font_.setBold(bold);
}

void PainterCanvas::setPen(std::uint32_t colour, int width) {
    pen_ = QPen(canvasColour(colour), std::max(width, 0), pen_.style(), Qt::SquareCap);
}

void PainterCanvas::setBrush(std::uint32_t colour, bool clear) {
    brush_ = clear ? QBrush(Qt::NoBrush) : QBrush(canvasColour(colour));
}

void PainterCanvas::setLineStyle(LineStyle style) {
    pen_.setStyle(qtPenStyle(style));
}

void PainterCanvas::drawLine(int x1, int y1, int x2, int y2) {
    painter_.setPen(pen_);
    painter_.drawLine(x1, y1, x2, y2);
}

void PainterCanvas::drawText(int x, int y, const QString &text) {
    if (text.isEmpty())
        return;
    painter_.setPen(QPen(pen_.color()));
    painter_.setFont(font_);
    painter_.drawText(QPoint(x, y + QFontMetrics(font_).ascent()), text);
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
