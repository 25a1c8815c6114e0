#pragma once

#include "pagecanvas.h"

#include <QBrush>
#include <QFont>
#include <QPen>

class QPainter;

namespace qbx {

// Draws on a painter that is already active on some device (a widget, an SVG generator, an
// image), in that device's units at `dpi` dots per inch, so that what a report or chart draws
// on paper can be drawn on screen and into SVG by the same code. It holds no document:
// begin and end only succeed, and there is no next page.
class PainterCanvas : public PageCanvas {
public:
    PainterCanvas(QPainter &painter, int dpi);

    PageOrientation orientation() const override { return orientation_; }
    void setOrientation(PageOrientation orientation) override { orientation_ = orientation; }
    int horizontalDpi() const override { return dpi_; }

    bool beginDocument() override { return true; }
    bool endDocument() override { return true; }
    bool newPage() override { return false; }

    void setFontName(const QString &family) override;
    void setFontSize(int points) override;
    void setFontBold(bool bold) override;
    void setPen(std::uint32_t colour, int width) override;
    void setBrush(std::uint32_t colour, bool clear) override;
    void setLineStyle(LineStyle style) override;

    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawText(int x, int y, const QString &text) override;
    void drawPolyline(const std::vector<QPoint> &points) override;
    void drawPolygon(const std::vector<QPoint> &points) override;
    void drawEllipse(int cx, int cy, int rx, int ry) override;

private:
    QPainter &painter_;
    int dpi_;
    PageOrientation orientation_ = PageOrientation::Portrait;
    QFont font_;
    int points_ = 10;
    int ascent_ = -1; // of font_, once the painter has it; -1 after a change
    QPen pen_;
    QPen textPen_;
    QBrush brush_;
};

} // namespace qbx
