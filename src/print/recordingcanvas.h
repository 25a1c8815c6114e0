#pragma once

#include "pagecanvas.h"

#include <QString>

#include <vector>

namespace qbx {

// One operation on a RecordingCanvas, with the state it was drawn in.
struct CanvasOp {
    enum Kind { Begin, End, Orientation, Line, Text, NewPage, Polyline, Polygon, Ellipse };
    Kind kind = Line;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // Text: (x1, y1) is the cell's top-left corner
                                        // Ellipse: (x1, y1) centre, (x2, y2) radii
    std::vector<QPoint> path;           // Polyline and Polygon
    QString text;
    QString fontName;
    int points = 0;
    bool bold = false;
    std::uint32_t penColour = 0;
    int penWidth = 0;
    bool brushClear = false;
    std::uint32_t brushColour = 0;
    LineStyle lineStyle = LineStyle::Solid;
    PageOrientation orientation = PageOrientation::Portrait; // Orientation: the one set
};

// A page surface that keeps what is drawn on it, for checking layouts against positions
// worked out by hand.
class RecordingCanvas : public PageCanvas {
public:
    explicit RecordingCanvas(int dpi = 600) : dpi_(dpi) {}

    PageOrientation orientation() const override { return orientation_; }
    void setOrientation(PageOrientation orientation) override;
    int horizontalDpi() const override { return dpi_; }

    bool beginDocument() override;
    bool endDocument() override;
    bool newPage() override;
    QString errorText() const override { return error_; }
    // Make the next begins or ends fail, as a printer without paper would.
    void setFailBegin(bool fail) { failBegin_ = fail; }
    void setFailEnd(bool fail) { failEnd_ = fail; }

    void setFontName(const QString &family) override { fontName_ = family; }
    void setFontSize(int points) override { points_ = points; }
    void setFontBold(bool bold) override { bold_ = bold; }
    void setPen(std::uint32_t colour, int width) override;
    void setBrush(std::uint32_t colour, bool clear) override;

    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawText(int x, int y, const QString &text) override;
    void setLineStyle(LineStyle style) override { lineStyle_ = style; }
    void drawPolyline(const std::vector<QPoint> &points) override;
    void drawPolygon(const std::vector<QPoint> &points) override;
    void drawEllipse(int cx, int cy, int rx, int ry) override;

    const std::vector<CanvasOp> &ops() const { return ops_; }
    std::vector<CanvasOp> texts() const;
    std::vector<CanvasOp> lines() const;
    // The operations of one kind, in the order they were drawn.
    std::vector<CanvasOp> opsOf(CanvasOp::Kind kind) const;
    // The texts drawn on page `page` (0 = the first), counted by NewPage operations.
    std::vector<CanvasOp> textsOnPage(int page) const;
    // The first text containing `part`, or nullptr.
    const CanvasOp *findText(const QString &part) const;
    // Whether a line joins exactly these two points (in either direction).
    bool hasLine(int x1, int y1, int x2, int y2) const;
    void clear() { ops_.clear(); }
    // As a new canvas of `dpi`: nothing drawn, every setting as it starts. The room of the
    // operations is kept for the next drawing, which then grows no list.
    void restart(int dpi);

private:
    CanvasOp stateOp(CanvasOp::Kind kind) const;

    int dpi_;
    PageOrientation orientation_ = PageOrientation::Portrait;
    bool failBegin_ = false;
    bool failEnd_ = false;
    bool inDocument_ = false;
    QString error_;
    QString fontName_;
    int points_ = 0;
    bool bold_ = false;
    std::uint32_t penColour_ = 0;
    int penWidth_ = 1;
    bool brushClear_ = false;
    std::uint32_t brushColour_ = 0;
    LineStyle lineStyle_ = LineStyle::Solid;
    std::vector<CanvasOp> ops_;
};

} // namespace qbx
