#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>
#include <vector>

namespace qbx {

enum class PageOrientation { Portrait, Landscape };

// How the pen draws lines, polylines and outlines; a new canvas draws solid.
enum class LineStyle { Solid, Dash, Dot, DashDot };

// The page surface the reports draw on, in device dots of the printer.
class PageCanvas {
public:
    virtual ~PageCanvas() = default;

    virtual PageOrientation orientation() const = 0;
    virtual void setOrientation(PageOrientation orientation) = 0;
    virtual int horizontalDpi() const = 0;

    // False when the document cannot begin, or the printer reports an error at its end.
    virtual bool beginDocument() = 0;
    virtual bool endDocument() = 0;
    // Ends the current page and starts the next one of the same document; false when the
    // printer cannot.
    virtual bool newPage() = 0;
    // Why the last begin or end failed, for the message to the user.
    virtual QString errorText() const { return {}; }

    virtual void setFontName(const QString &family) = 0;
    virtual void setFontSize(int points) = 0;
    virtual void setFontBold(bool bold) = 0;
    // Colours are $00BBGGRR.
    virtual void setPen(std::uint32_t colour, int width) = 0;
    virtual void setBrush(std::uint32_t colour, bool clear) = 0;

    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    // (x, y) is the top-left corner of the first character cell.
    virtual void drawText(int x, int y, const QString &text) = 0;

    // For charts. A canvas that cannot do better draws them with lines, solid and outlined.
    virtual void setLineStyle(LineStyle) {}
    // Joined segments through the points.
    virtual void drawPolyline(const std::vector<QPoint> &points);
    // A closed outline, filled with the brush unless the brush is clear.
    virtual void drawPolygon(const std::vector<QPoint> &points);
    // An ellipse in the box of centre (cx, cy) and radii rx, ry, filled as a polygon.
    virtual void drawEllipse(int cx, int cy, int rx, int ry);
};

} // namespace qbx
