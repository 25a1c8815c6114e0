#include "svgcanvas.h"

#include "qtcanvas.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

namespace qbx {

namespace {

void appendNumber(QByteArray &out, double value) {
    out += QByteArray::number(value, 'g', 6);
}

// Appended in place: a chart writes thousands of coordinates.
void appendInt(QByteArray &out, qint64 value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

// "x,y" of a point, `separator` first when there is one.
void appendPoint(QByteArray &out, char separator, int x, char between, int y) {
    char text[32]; // separator, up to 11 characters, between, up to 11 characters
    std::size_t n = 0;
    if (separator != 0)
        text[n++] = separator;
    n = std::size_t(std::to_chars(text + n, text + n + 12, x).ptr - text);
    text[n++] = between;
    n = std::size_t(std::to_chars(text + n, text + n + 12, y).ptr - text);
    out.append(text, qsizetype(n));
}

// $00BBGGRR as #rrggbb.
void appendColour(QByteArray &out, std::uint32_t bgr) {
    static constexpr char hex[] = "0123456789abcdef";
    char text[7] = {'#'};
    int at = 1;
    for (const unsigned byte : {bgr & 0xFFu, (bgr >> 8) & 0xFFu, (bgr >> 16) & 0xFFu}) {
        text[at++] = hex[byte >> 4];
        text[at++] = hex[byte & 0xF];
    }
    out.append(text, sizeof text);
}

// Text as XML character data: markup escaped, unfit characters as U+FFFD. Encoded here, a
// character at a time: every character left is one of the basic plane (surrogates are
// unfit), and a chart writes hundreds of texts.
void appendEscaped(QByteArray &out, const QString &text) {
    for (const QChar ch : text) {
        const char16_t u = unfitForMarkup(ch) ? char16_t(0xFFFD) : ch.unicode();
        if (u == u'<') {
            out += "&lt;";
        } else if (u == u'>') {
            out += "&gt;";
        } else if (u == u'&') {
            out += "&amp;";
        } else if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            const char utf8[2] = {char(0xC0 | (u >> 6)), char(0x80 | (u & 0x3F))};
            out.append(utf8, 2);
        } else {
            const char utf8[3] = {char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3F)),
                                  char(0x80 | (u & 0x3F))};
            out.append(utf8, 3);
        }
    }
}

// Qt's dash patterns, in pen widths; none for a solid line. Constant tables: a chart
// changes its pen hundreds of times.
std::span<const int> dashPattern(LineStyle style) {
    static constexpr std::array<int, 2> dash{4, 2};
    static constexpr std::array<int, 2> dot{1, 2};
    static constexpr std::array<int, 4> dashDot{4, 2, 1, 2};
    switch (style) {
    case LineStyle::Dash:
        return dash;
    case LineStyle::Dot:
        return dot;
    case LineStyle::DashDot:
        return dashDot;
    case LineStyle::Solid:
        break;
    }
    return {};
}

} // namespace

bool unfitForMarkup(QChar ch) {
    const char16_t u = ch.unicode();
    if (u >= 0x20 && u < 0x7F) // most characters: decided in two comparisons
        return false;
    return (u < 0x20 && u != u'\t' && u != u'\n') || (u >= 0x7F && u <= 0x9F) || ch.isSurrogate() ||
           u == 0xFFFE || u == 0xFFFF || (u >= 0xFDD0 && u <= 0xFDEF);
}

SvgCanvas::SvgCanvas(QSize size, int dpi, const QString &title, FontAscents &ascents)
    : dpi_(std::max(dpi, 1)), ascents_(ascents) {
    installPrintFontSubstitutes();
    setFontSize(10);
    out_.reserve(16384); // a chart of the site is some 12 kB
    out_ += R"(<svg xmlns="http://www.w3.org/2000/svg" width=")";
    appendNumber(out_, size.width() * 25.4 / dpi_);
    out_ += "mm\" height=\"";
    appendNumber(out_, size.height() * 25.4 / dpi_);
    out_ += "mm\" viewBox=\"0 0 ";
    out_ += QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height());
    out_ += "\">\n<title>";
    appendEscaped(out_, title);
    out_ += "</title>\n<g stroke-linecap=\"square\" stroke-linejoin=\"bevel\" "
            "fill-rule=\"evenodd\">\n";
}

QByteArray SvgCanvas::document() {
    enter(false);
    QByteArray doc = out_;
    doc += "</g>\n</svg>\n";
    return doc;
}

void SvgCanvas::setFontName(const QString &family) {
    if (family == family_)
        return;
    family_ = family;
    changed_ = true;
    ascent_ = -1;
}

int SvgCanvas::fontPixels(int points, int dpi) {
    // In the device's dots, as on a painter of this resolution.
    return std::max(1, std::clamp(points, 1, 500) * std::max(dpi, 1) / 72);
}

void SvgCanvas::setFontSize(int points) {
    const int pixels = fontPixels(points, dpi_);
    if (pixels == pixels_)
        return;
    pixels_ = pixels;
    changed_ = true;
    ascent_ = -1;
}

void SvgCanvas::setFontBold(bool bold) {
    if (bold == bold_)
        return;
    bold_ = bold;
    changed_ = true;
    ascent_ = -1;
}

void SvgCanvas::setPen(std::uint32_t colour, int width) {
    colour &= 0xFFFFFFu;
    width = std::max(width, 0);
    if (colour == colour_ && width == width_)
        return;
    colour_ = colour;
    width_ = width;
    changed_ = true;
}

void SvgCanvas::setBrush(std::uint32_t colour, bool clear) {
    brush_ = colour & 0xFFFFFFu;
    brushClear_ = clear;
}

void SvgCanvas::setLineStyle(LineStyle style) {
    if (style == style_)
        return;
    style_ = style;
    changed_ = true;
}

QByteArray SvgCanvas::groupKey() const {
    // A pen of width 0 draws one dot wide, as on a painter.
    const int width = std::max(width_, 1);
    // Text is filled with the pen's colour and not stroked; every shape names its own fill.
    // Written into one buffer of room enough: the key is made at every change of pen.
    QByteArray key;
    key.reserve(160 + 3 * family_.size());
    key += "stroke=\"";
    appendColour(key, colour_);
    key += "\" stroke-width=\"";
    appendInt(key, width);
    key += '"';
    if (const std::span<const int> dashes = dashPattern(style_); !dashes.empty()) {
        key += " stroke-dasharray=\"";
        for (std::size_t i = 0; i < dashes.size(); ++i) {
            if (i > 0)
                key += ' ';
            appendInt(key, qint64(dashes[i]) * width);
        }
        key += '"';
    }
    key += " fill=\"";
    appendColour(key, colour_);
    key += "\" font-family=\"";
    appendEscaped(key, family_);
    key += "\" font-size=\"";
    appendInt(key, pixels_);
    key += "\" font-weight=\"";
    key += bold_ ? "700" : "400";
    key += R"(" xml:space="preserve")";
    return key;
}

void SvgCanvas::enter(bool drawing) {
    // Most elements follow one of the same group: nothing changed, nothing to compare.
    if (drawing == open_ && !changed_)
        return;
    changed_ = false;
    QByteArray key = drawing ? groupKey() : QByteArray();
    if (drawing == open_ && key == openKey_)
        return;
    endPath();
    if (open_)
        out_ += "</g>\n";
    open_ = drawing;
    openKey_ = std::move(key);
    if (drawing) {
        out_ += "<g ";
        out_ += openKey_;
        out_ += ">\n";
    }
}

void SvgCanvas::endPath() {
    if (!inPath_)
        return;
    out_ += "\"/>\n";
    inPath_ = false;
}

void SvgCanvas::appendPoints(const std::vector<QPoint> &points) {
    for (std::size_t i = 0; i < points.size(); ++i)
        appendPoint(out_, i > 0 ? ' ' : 0, points[i].x(), ',', points[i].y());
}

int FontAscents::ascent(const QString &family, int pixels, bool bold) {
    const std::lock_guard lock(mutex_);
    const auto key = std::make_tuple(family, pixels, bold);
    const auto found = known_.find(key);
    if (found != known_.end())
        return found->second;
    // The font a painter canvas of the same settings draws with.
    QFont font;
    font.setFamily(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(pixels);
    font.setBold(bold);
    const int a = QFontMetrics(font).ascent();
    known_.emplace(key, a);
    return a;
}

int SvgCanvas::ascent() {
    if (ascent_ < 0) // once a font, not once a text: the shared table locks
        ascent_ = ascents_.ascent(family_, pixels_, bold_);
    return ascent_;
}

void SvgCanvas::drawLine(int x1, int y1, int x2, int y2) {
    enter(true);
    if (!inPath_) {
        out_ += R"(<path fill="none" d=")";
        inPath_ = true;
    } else {
        out_ += ' ';
    }
    appendPoint(out_, 'M', x1, ' ', y1);
    appendPoint(out_, 'L', x2, ' ', y2);
}

void SvgCanvas::drawText(int x, int y, const QString &text) {
    if (text.isEmpty())
        return;
    enter(true);
    endPath();
    out_ += R"(<text stroke="none" x=")";
    appendInt(out_, x);
    out_ += "\" y=\"";
    appendInt(out_, qint64(y) + ascent());
    out_ += "\">";
    appendEscaped(out_, text);
    out_ += "</text>\n";
}

void SvgCanvas::beginShape(const char *element, bool filled) {
    enter(true);
    endPath();
    out_ += '<';
    out_ += element;
    out_ += " fill=\"";
    if (filled && !brushClear_)
        appendColour(out_, brush_);
    else
        out_ += "none";
    out_ += '"';
}

void SvgCanvas::drawPolyline(const std::vector<QPoint> &points) {
    if (points.empty())
        return;
    beginShape("polyline", false);
    out_ += " points=\"";
    appendPoints(points);
    out_ += "\"/>\n";
}

void SvgCanvas::drawPolygon(const std::vector<QPoint> &points) {
    if (points.empty())
        return;
    beginShape("polygon", true);
    out_ += " points=\"";
    appendPoints(points);
    out_ += "\"/>\n";
}

void SvgCanvas::drawEllipse(int cx, int cy, int rx, int ry) {
    beginShape("ellipse", true);
    out_ += " cx=\"";
    appendInt(out_, cx);
    out_ += "\" cy=\"";
    appendInt(out_, cy);
    out_ += "\" rx=\"";
    appendInt(out_, std::max(rx, 0));
    out_ += "\" ry=\"";
    appendInt(out_, std::max(ry, 0));
    out_ += "\"/>\n";
}

} // namespace qbx
