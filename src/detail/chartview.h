#pragma once

#include "charts.h"

#include <QWidget>

#include <functional>

namespace qbx {

// A chart on screen: the drawing code of the printed charts on a white widget, at the
// screen's resolution.
class ChartView : public QWidget {
    Q_OBJECT

public:
    using Draw = std::function<void(PageCanvas &, const ChartBox &)>;
    explicit ChartView(QWidget *parent = nullptr);

    // What the chart draws from now on; drawn again at once.
    void setDraw(Draw draw);
    bool hasDraw() const { return bool(draw_); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Draw draw_;
};

} // namespace qbx
