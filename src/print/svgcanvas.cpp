#include "svgcanvas.h"

#include "bytetail.h"
#include "qtcanvas.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <span>

namespace qbx {

namespace {

void appendNumber(QByteArray &out, double value) {
    out += QByteArray::number(value, 'g', 6);
}

// $00BBGGRR as #rrggbb: colourSize bytes, "#" and the six digits made in a word (the
// digit of each nibble is '0' + n, and 39 more from 10 on) and stored at once.
constexpr qsizetype colourSize = 7;
void putColour(ByteTail &out, std::uint32_t bgr) {
    std::uint64_t nibbles = 0;
    for (int k = 0; k < 3; ++k) {
        const std::uint64_t byte = (bgr >> (8 * k)) & 0xFFu;
        nibbles |= ((byte >> 4) | (byte & 0xFu) << 8) << (16 * k + 8);
    }
    constexpr std::uint64_t digits = 0x0000303030303030u << 8;
    const std::uint64_t letters =
        ((nibbles + (0x0000060606060606u << 8)) >> 4) & (0x0000010101010101u << 8);
    const std::uint64_t word = (nibbles + digits + letters * 39) | '#';
    char bytes[8];
    std::memcpy(bytes, &word, 8);
    out << std::string_view(bytes, colourSize);
}

// "x,y" of a point, `separator` first when there is one: pointSize bytes at most.
constexpr qsizetype pointSize = 2 + 2 * ByteTail::numberSize;
void putPoint(ByteTail &out, char separator, int x, char between, int y) {
    if (separator != 0)
        out << separator;
    out << x << between << y;
}

// Text as XML character data: markup escaped, unfit characters as U+FFFD. Encoded here, a
// character at a time: every character left is one of the basic plane (surrogates are
// unfit), and a chart writes hundreds of texts.
// The room of a character escaped: "&amp;" the longest.
constexpr qsizetype escapedCharSize = 5;
void putCharacterData(ByteTail &tail, QStringView text) {
    for (const QChar ch : text) {
        const char16_t u = unfitForMarkup(ch) ? char16_t(0xFFFD) : ch.unicode();
        if (u == u'<')
            tail << "&lt;";
        else if (u == u'>')
            tail << "&gt;";
        else if (u == u'&')
            tail << "&amp;";
        else
            tail.utf8(u);
    }
}
void appendEscaped(QByteArray &out, QStringView text) {
    ByteTail tail(out, escapedCharSize * text.size());
    putCharacterData(tail, text);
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
    : out_(own_), dpi_(std::max(dpi, 1)), ascents_(ascents) {
    out_.reserve(16384); // a chart of the site is some 12 kB
    start({}, size, title);
}

SvgCanvas::SvgCanvas(QByteArray &out, QByteArrayView rootAttributes, QSize size, int dpi,
                     const QString &title, FontAscents &ascents)
    : out_(out), dpi_(std::max(dpi, 1)), ascents_(ascents) {
    start(rootAttributes, size, title);
}

void SvgCanvas::start(QByteArrayView rootAttributes, QSize size, const QString &title) {
    installPrintFontSubstitutes();
    setFontSize(10);
    out_ += "<svg";
    out_.append(rootAttributes);
    out_ += R"( xmlns="http://www.w3.org/2000/svg" width=")";
    appendNumber(out_, size.width() * 25.4 / dpi_);
    out_ += "mm\" height=\"";
    appendNumber(out_, size.height() * 25.4 / dpi_);
    {
        ByteTail out(out_, 32 + 2 * ByteTail::numberSize);
        out << "mm\" viewBox=\"0 0 " << size.width() << ' ' << size.height() << "\">\n<title>";
    }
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

void SvgCanvas::finish() {
    enter(false);
    out_ += "</g>\n</svg>\n";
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

void SvgCanvas::groupKey(QByteArray &key) const {
    // A pen of width 0 draws one dot wide, as on a painter.
    const int width = std::max(width_, 1);
    // Text is filled with the pen's colour and not stroked; every shape names its own fill.
    // Written into the buffer of the key before: the key is made at every change of pen.
    key.resize(0);
    {
        ByteTail out(key, 128 + 2 * colourSize + 5 * (ByteTail::numberSize + 1));
        out << "stroke=\"";
        putColour(out, colour_);
        out << "\" stroke-width=\"" << width << '"';
        if (const std::span<const int> dashes = dashPattern(style_); !dashes.empty()) {
            out << " stroke-dasharray=\"";
            for (std::size_t i = 0; i < dashes.size(); ++i) {
                if (i > 0)
                    out << ' ';
                out << std::int64_t(dashes[i]) * width;
            }
            out << '"';
        }
        out << " fill=\"";
        putColour(out, colour_);
        out << "\" font-family=\"";
    }
    appendEscaped(key, family_);
    ByteTail out(key, 96 + ByteTail::numberSize);
    out << "\" font-size=\"" << pixels_ << "\" font-weight=\"" << (bold_ ? "700" : "400")
        << R"(" xml:space="preserve")";
}

void SvgCanvas::enter(bool drawing) {
    // Most elements follow one of the same group: nothing changed, nothing to compare.
    if (drawing == open_ && !changed_)
        return;
    changed_ = false;
    if (drawing)
        groupKey(nextKey_);
    else
        nextKey_.resize(0);
    if (drawing == open_ && nextKey_ == openKey_)
        return;
    endPath();
    if (open_)
        out_ += "</g>\n";
    open_ = drawing;
    std::swap(openKey_, nextKey_);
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

void SvgCanvas::appendPoints(ByteTail &out, const std::vector<QPoint> &points) {
    char separator = 0;
    for (const QPoint &point : points) {
        putPoint(out, separator, point.x(), ',', point.y());
        separator = ' ';
    }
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
    ByteTail out(out_, 32 + 2 * pointSize);
    if (!inPath_) {
        out << R"(<path fill="none" d=")";
        inPath_ = true;
    } else {
        out << ' ';
    }
    putPoint(out, 'M', x1, ' ', y1);
    putPoint(out, 'L', x2, ' ', y2);
}

void SvgCanvas::drawText(int x, int y, const QString &text) {
    if (text.isEmpty())
        return;
    enter(true);
    endPath();
    const std::int64_t top = std::int64_t(y) + ascent();
    // The element in one room: a chart writes a text for every tick and label.
    ByteTail out(out_, 64 + 2 * ByteTail::numberSize + escapedCharSize * text.size());
    out << R"(<text stroke="none" x=")" << x << "\" y=\"" << top << "\">";
    putCharacterData(out, text);
    out << "</text>\n";
}

// The room of a shape's element beside its points or numbers.
constexpr qsizetype shapeSize = 64 + colourSize;

void SvgCanvas::beginShape(ByteTail &out, std::string_view element, bool filled) {
    out << '<' << element << " fill=\"";
    if (filled && !brushClear_)
        putColour(out, brush_);
    else
        out << "none";
    out << '"';
}

void SvgCanvas::drawPoints(std::string_view element, bool filled,
                           const std::vector<QPoint> &points) {
    if (points.empty())
        return;
    enter(true);
    endPath();
    ByteTail out(out_, shapeSize + qsizetype(points.size()) * pointSize);
    beginShape(out, element, filled);
    out << " points=\"";
    appendPoints(out, points);
    out << "\"/>\n";
}

void SvgCanvas::drawPolyline(const std::vector<QPoint> &points) {
    drawPoints("polyline", false, points);
}

void SvgCanvas::drawPolygon(const std::vector<QPoint> &points) {
    drawPoints("polygon", true, points);
}

void SvgCanvas::drawEllipse(int cx, int cy, int rx, int ry) {
    enter(true);
    endPath();
    ByteTail out(out_, shapeSize + 4 * ByteTail::numberSize);
    beginShape(out, "ellipse", true);
    out << " cx=\"" << cx << "\" cy=\"" << cy << "\" rx=\"" << std::max(rx, 0) << "\" ry=\""
        << std::max(ry, 0) << "\"/>\n";
}

} // namespace qbx
