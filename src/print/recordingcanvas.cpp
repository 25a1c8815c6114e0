/*
 * Keeps every drawing call in a list in memory instead of painting it. The font, pen, brush and
 * line style setters only change the current state; drawing, page, orientation and document calls
 * append a CanvasOp holding a copy of that state, so an entry stays true whatever is set later.
 * The queries scan this one list in drawing order, so their answers cover all that was recorded
 * since the last clear or restart.
 */
#include "recordingcanvas.h"

#include <utility>

namespace qbx {

// Position, path and text stay at their defaults here; the drawing methods fill in what their kind
// uses before appending.
CanvasOp RecordingCanvas::stateOp(CanvasOp::Kind kind) const {
    CanvasOp op;
    op.kind = kind;
    op.fontName = fontName_;
    op.points = points_;
    op.bold = bold_;
    op.penColour = penColour_;
    op.penWidth = penWidth_;
    op.brushClear = brushClear_;
    op.brushColour = brushColour_;
    op.lineStyle = lineStyle_;
    op.orientation = orientation_;
    return op;
}

void RecordingCanvas::restart(int dpi) {
    // The list is moved out first because the assignment below replaces every member, the fail
    // flags and error text included. Emptying it keeps its capacity, which then returns with the
    // move back.
    std::vector<CanvasOp> ops = std::move(ops_);
    ops.clear();
    *this = RecordingCanvas(dpi);
    ops_ = std::move(ops);
}

void RecordingCanvas::setOrientation(PageOrientation orientation) {
    // Set before stateOp copies the state, so the entry carries the new orientation, not the one
    // it replaces.
    orientation_ = orientation;
    ops_.push_back(stateOp(CanvasOp::Orientation));
}

bool RecordingCanvas::beginDocument() {
    // A failed begin records nothing and leaves inDocument_ as it was.
    if (failBegin_) {
        error_ = QStringLiteral("begin failed");
        return false;
    }
    error_.clear();
    inDocument_ = true;
    ops_.push_back(stateOp(CanvasOp::Begin));
    return true;
}

bool RecordingCanvas::endDocument() {
    // The document is closed and End recorded even when the call then reports failure; the error
    // text stays until a begin succeeds or the canvas is restarted.
    inDocument_ = false;
    ops_.push_back(stateOp(CanvasOp::End));
    if (failEnd_) {
        error_ = QStringLiteral("end failed");
        return false;
    }
    return true;
}

bool RecordingCanvas::newPage() {
    // A refused page leaves no entry, so the page count in textsOnPage does not move. The drawing
    // methods make no such check.
    if (!inDocument_)
        return false;
    ops_.push_back(stateOp(CanvasOp::NewPage));
    return true;
}

void RecordingCanvas::setPen(std::uint32_t colour, int width) {
    penColour_ = colour;
    penWidth_ = width;
}

void RecordingCanvas::setBrush(std::uint32_t colour, bool clear) {
    brushClear_ = clear;
    brushColour_ = colour;
}

void RecordingCanvas::drawPolyline(const std::vector<QPoint> &points) {
    CanvasOp op = stateOp(CanvasOp::Polyline);
    op.path = points;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::drawPolygon(const std::vector<QPoint> &points) {
    CanvasOp op = stateOp(CanvasOp::Polygon);
    op.path = points;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::drawEllipse(int cx, int cy, int rx, int ry) {
    CanvasOp op = stateOp(CanvasOp::Ellipse);
    op.x1 = cx;
    op.y1 = cy;
    op.x2 = rx;
    op.y2 = ry;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::drawLine(int x1, int y1, int x2, int y2) {
    CanvasOp op = stateOp(CanvasOp::Line);
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::drawText(int x, int y, const QString &text) {
    CanvasOp op = stateOp(CanvasOp::Text);
    op.x1 = x;
    op.y1 = y;
    op.text = text;
    ops_.push_back(std::move(op));
}

std::vector<CanvasOp> RecordingCanvas::texts() const {
    std::vector<CanvasOp> result;
    for (const CanvasOp &op : ops_)
        if (op.kind == CanvasOp::Text)
            result.push_back(op);
    return result;
}

std::vector<CanvasOp> RecordingCanvas::lines() const {
    std::vector<CanvasOp> result;
    for (const CanvasOp &op : ops_)
        if (op.kind == CanvasOp::Line)
            result.push_back(op);
    return result;
}

std::vector<CanvasOp> RecordingCanvas::opsOf(CanvasOp::Kind kind) const {
    std::vector<CanvasOp> result;
    for (const CanvasOp &op : ops_)
        if (op.kind == kind)
            result.push_back(op);
    return result;
}

std::vector<CanvasOp> RecordingCanvas::textsOnPage(int page) const {
    std::vector<CanvasOp> result;
    // Texts before the first NewPage are on page 0. Begin does not reset the count: with Text,
    // NewPage, End, Begin, Text, the second text is on page 1.
    int current = 0;
    for (const CanvasOp &op : ops_) {
        if (op.kind == CanvasOp::NewPage)
            ++current;
        else if (op.kind == CanvasOp::Text && current == page)
            result.push_back(op);
    }
    return result;
}

// The pointer leads into ops_, so use it before anything more is recorded or the list is cleared.
// The match is case-sensitive.
const CanvasOp *RecordingCanvas::findText(const QString &part) const {
    for (const CanvasOp &op : ops_)
        if (op.kind == CanvasOp::Text && op.text.contains(part))
            return &op;
    return nullptr;
}

// Only whole lines match: one drawn from (0,5) to (9,5) is found from either end, but not when
// asked for (0,5) to (8,5).
bool RecordingCanvas::hasLine(int x1, int y1, int x2, int y2) const {
    for (const CanvasOp &op : ops_)
        if (op.kind == CanvasOp::Line &&
            ((op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2) ||
             (op.x1 == x2 && op.y1 == y2 && op.x2 == x1 && op.y2 == y1)))
            return true;
    return false;
}

} // namespace qbx
