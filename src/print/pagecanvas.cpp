/*
 * Fallback shapes for canvases that supply only drawLine: an ellipse becomes a polygon, a polygon
 * becomes a polyline plus a closing line, so nothing here fills with the brush.
 */
#include "pagecanvas.h"

#include <cmath>
#include <numbers>

namespace qbx {

void PageCanvas::drawPolyline(const std::vector<QPoint> &points) {
    for (std::size_t i = 1; i < points.size(); ++i)
        drawLine(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y());
}

void PageCanvas::drawPolygon(const std::vector<QPoint> &points) {
    if (points.empty())
        return;
    drawPolyline(points);
    drawLine(points.back().x(), points.back().y(), points.front().x(), points.front().y());
}

void PageCanvas::drawEllipse(int cx, int cy, int rx, int ry) {
    constexpr int corners = 12;
    std::vector<QPoint> outline;
    for (int i = 0; i < corners; ++i) {
        // Corners sit 30 degrees apart: with rx = 100, i = 1 lands lround(86.6) = 87 right of cx.
        const double a = 2 * std::numbers::pi * i / corners;
        outline.emplace_back(cx + int(std::lround(rx * std::cos(a))),
                             cy + int(std::lround(ry * std::sin(a))));
    }
    drawPolygon(outline);
}

} // namespace qbx
