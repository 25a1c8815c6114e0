/*
 * Paints whatever drawing function it was last given, on each repaint afresh at the widget's
 * current size, and plain white while there is none.
 */
#include "chartview.h"

#include "paintercanvas.h"
#include "scaler.h"

#include <QPainter>

#include <algorithm>

namespace qbx {

ChartView::ChartView(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(false);
    // Qt then skips erasing the background, so paintEvent must cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartView::setDraw(Draw draw) {
    draw_ = std::move(draw);
    update();
}

void ChartView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!draw_)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // In a scaled window the chart's letters, pens and markers grow with the rest.
    const WindowScaler *scaler = scalerOf(window());
    const double scale = scaler ? scaler->scale() : 1.0;
    // At 96 dpi and scale 1.5 this is 144, and the box below gets 144 / 25.4, about 5.67 pixels
    // per millimetre.
    const int dpi = std::max(1, qRound(logicalDpiX() * scale));
    PainterCanvas canvas(painter, dpi);
    draw_(canvas, {0, 0, width(), height(), dpi / 25.4});
}

} // namespace qbx
