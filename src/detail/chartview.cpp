#include "chartview.h"

#include "paintercanvas.h"

#include <QPainter>

namespace qbx {

ChartView::ChartView(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(false);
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
    const int dpi = logicalDpiX();
    PainterCanvas canvas(painter, dpi);
    draw_(canvas, {0, 0, width(), height(), dpi / 25.4});
}

} // namespace qbx
