#pragma once

#include "pagecanvas.h"

#include <QByteArray>
#include <QSize>

#include <map>
#include <mutex>
#include <string_view>
#include <tuple>
#include <vector>

namespace qbx {

class ByteTail;

// Whether a character may not stand in an HTML or XML page: controls but tab and line feed,
// surrogates (a results file's code page has none), non-characters. Shown as U+FFFD.
bool unfitForMarkup(QChar ch);

// The ascents of the fonts that SVG text is placed by, for any number of threads that draw
// charts side by side. Font metrics cost a thread that has not used the font before its own
// font engines, far more than a chart; shared, each font is measured once.
class FontAscents {
public:
    // The ascent in dots of `family` at `pixels`, as a painter measures it.
    int ascent(const QString &family, int pixels, bool bold);

private:
    std::mutex mutex_;
    std::map<std::tuple<QString, int, bool>, int> known_;
};

// Writes what is drawn as a small SVG document of `size` device dots at `dpi`, for charts on
// web pages. What one pen draws in a row goes into one group and its straight lines into one
// path, so that a chart of a few hundred lines stays a few kilobytes; it looks as the same
// drawing on a painter would (square caps, bevel joins, Qt's dash patterns, text placed by
// the font's ascent). It holds no document: begin and end only succeed, there is no next page.
class SvgCanvas : public PageCanvas {
public:
    // `ascents` must outlive the canvas.
    SvgCanvas(QSize size, int dpi, const QString &title, FontAscents &ascents);
    // The same written into `out`, behind what it holds, with `rootAttributes` (each after a
    // blank) first in the svg element: for a page that holds its charts. `out` must outlive
    // the canvas.
    SvgCanvas(QByteArray &out, QByteArrayView rootAttributes, QSize size, int dpi,
              const QString &title, FontAscents &ascents);

    // The pixel size text of `points` has at `dpi`.
    static int fontPixels(int points, int dpi);

    // The document drawn so far, closed.
    QByteArray document();
    // Closes the document in the canvas's output; nothing is drawn after.
    void finish();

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
    void start(QByteArrayView rootAttributes, QSize size, const QString &title);
    // Opens the group of the settings the next element is drawn with (or, not drawing,
    // closes the open one), closing the one before when they differ.
    void enter(bool drawing);
    // The attributes of the group of the settings, into `key`.
    void groupKey(QByteArray &key) const;
    int ascent();
    void endPath();
    // Starts an element of the stroke group with its fill: the brush's, or none.
    void beginShape(ByteTail &out, std::string_view element, bool filled);
    static void appendPoints(ByteTail &out, const std::vector<QPoint> &points);
    // An element of `points` ("polygon" or "polyline").
    void drawPoints(std::string_view element, bool filled, const std::vector<QPoint> &points);

    QByteArray own_;  // the document, unless the caller gave one
    QByteArray &out_; // where it is written
    int dpi_;
    PageOrientation orientation_ = PageOrientation::Portrait;

    std::uint32_t colour_ = 0;
    int width_ = 1;
    LineStyle style_ = LineStyle::Solid;
    std::uint32_t brush_ = 0;
    bool brushClear_ = true;
    QString family_ = QStringLiteral("Courier New");
    int pixels_ = 1;
    bool bold_ = false;
    int ascent_ = -1; // of the font set, once asked; -1 after a change

    bool open_ = false;
    QByteArray openKey_;  // the attributes of the open group
    QByteArray nextKey_;  // those of the settings now, when they changed
    bool changed_ = true; // a setting the open group's attributes hold changed since
    bool inPath_ = false;
    FontAscents &ascents_;
};

} // namespace qbx
