#include "panel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace qbx {

QColor colourFromBgr(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void installFontSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("arial"), QStringLiteral("Liberation Sans"));
}

QFont pointFont(const QString &family, int points, bool bold) {
    QFont f(family);
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QFont pixelFont(const QString &family, int pixels, bool bold) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QFont cellHeightFont(const QString &family, int cellPixels, bool bold) {
    QFont f = pixelFont(family, std::max(cellPixels, 1), bold);
    // The largest em size whose character cell (ascent plus descent) fits the height.
    while (f.pixelSize() > 1 && QFontMetrics(f).height() > cellPixels)
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

namespace {

// A panel to assistive technology: static text named by its caption, as a label is named by
// its text.
class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(Panel *panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? static_cast<const Panel *>(widget())->caption() : name;
    }
};

QAccessibleInterface *panelAccessible(const QString &className, QObject *object) {
    if (className == QLatin1String(Panel::staticMetaObject.className()))
        if (auto *panel = qobject_cast<Panel *>(object))
            return new PanelAccessible(panel);
    return nullptr;
}

} // namespace

Panel::Panel(QWidget *parent, std::uint32_t colour) : QLabel(parent) {
    static const bool accessible = (QAccessible::installFactory(panelAccessible), true);
    Q_UNUSED(accessible);
    setTextFormat(Qt::PlainText); // captions keep every blank
    setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
    setColour(colour);
}

void Panel::setColour(std::uint32_t bgr) {
    // Rows and heat panels are coloured again on every reload; a palette costs a propagation.
    if (bgr == colour_)
        return;
    colour_ = bgr;
    QPalette p = palette();
    p.setColor(QPalette::Window, colourFromBgr(bgr));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

void Panel::setCaption(const QString &caption) {
    // A reload sets every caption again, most of them to what they show: the tooltip of an
    // unchanged caption is already right, as resizes and font changes keep it so.
    if (caption == caption_)
        return;
    caption_ = caption;
    update(contentsRect());
    updateCutTooltip();
    if (QAccessible::isActive() && accessibleName().isEmpty()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

// As a label draws a plain text: within its margin and indent, in its alignment, turned for
// a right-to-left caption, in the style's colours of the text.
void Panel::drawCaption(QPainter &painter) const {
    if (caption_.isEmpty())
        return;
    const Qt::LayoutDirection direction =
        caption_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int align = int(QStyle::visualAlignment(direction, alignment()));
    const int edge = margin();
    QRect room = contentsRect().adjusted(edge, edge, -edge, -edge);
    int m = indent();
    if (m < 0 && frameWidth() > 0)
        m = fontMetrics().horizontalAdvance(u'x') / 2 - edge;
    if (m > 0) {
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + m);
        if (align & Qt::AlignRight)
            room.setRight(room.right() - m);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + m);
        if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - m);
    }
    QStyleOption option;
    option.initFrom(this);
    const int flags = align | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight
                                                            : Qt::TextForceRightToLeft);
    style()->drawItemText(&painter, room, flags, option.palette, isEnabled(), caption_,
                          foregroundRole());
}

namespace {

// Characters that take one cell of a fixed-pitch font: printable ASCII and the letters of
// Latin-1 and Latin Extended-A (all of Central European names), but the soft hyphen,
// which is drawn only at a break.
bool oneCell(char16_t u) {
    return (u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u <= 0x17F && u != 0xAD);
}

// The longest line of a caption in cells, lines broken as the caption's tooltip test
// breaks them; -1 when a character might not take one cell.
qsizetype longestLineInCells(const QString &caption) {
    qsizetype longest = 0;
    qsizetype line = 0;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const char16_t u = caption[i].unicode();
        const bool crlf = u == u'\r' && i + 1 < caption.size() && caption[i + 1] == u'\n';
        if (u == u'\n' || crlf) {
            i += crlf;
            longest = std::max(longest, line);
            line = 0;
        } else if (oneCell(u)) {
            ++line;
        } else {
            return -1;
        }
    }
    return std::max(longest, line);
}

} // namespace

void Panel::updateCutTooltip() {
    static const QRegularExpression lineBreak(QStringLiteral("\\r?\\n"));
    const QString &caption = caption_;
    const int room = contentsRect().width() - 2 * std::max(indent(), 0);
    if (widestGlyph_ < 0) {
        const QFont f = font();
        const QFontMetricsF metrics(f);
        // Above any glyph's advance, hinted or not.
        widestGlyph_ = int(std::ceil(metrics.maxWidth())) + 1;
        // A line is as wide as its glyphs' advances together, in 64ths of a pixel, rounded
        // once at the end; the advance is the one shaping gives.
        cellAdvance64_ = QFontInfo(f).fixedPitch()
                             ? qRound64(metrics.horizontalAdvance(QStringLiteral("0")) * 64)
                             : -1;
    }
    // A reload sets hundreds of captions, and shaping is most of their cost. A caption of
    // characters the font has needs none when it cannot be wider than its characters at
    // the widest glyph, nor in a fixed-pitch font, where each takes one cell. Other
    // characters may come from fonts with wider glyphs.
    const qsizetype cells = longestLineInCells(caption);
    bool cut = cells < 0 || qint64(cells) * widestGlyph_ > room;
    if (cut && cells >= 0 && cellAdvance64_ >= 0) {
        cut = (qint64(cells) * cellAdvance64_ + 32) / 64 > room;
    } else if (cut) {
        const QFontMetrics metrics(font());
        int widest = 0;
        for (const QString &line : caption.split(lineBreak))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        cut = widest > room;
    }
    QString tip = cut ? caption.trimmed() : QString();
    if (tip != tip_) {
        setToolTip(tip);
        tip_ = std::move(tip);
    }
}

void Panel::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    updateCutTooltip();
}

void Panel::changeEvent(QEvent *event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        widestGlyph_ = -1;
        updateCutTooltip();
    }
}

void Panel::setBevels(bool raisedAndLowered) {
    bevels_ = raisedAndLowered;
    const int m = raisedAndLowered ? 2 * bevelWidth_ : 0;
    setContentsMargins(m, m, m, m);
    updateCutTooltip();
    update();
}

void Panel::setScale(double scale) {
    const int width = std::max(1, int(std::lround(scale)));
    if (width == bevelWidth_)
        return;
    bevelWidth_ = width;
    setBevels(bevels_);
}

void Panel::paintEvent(QPaintEvent *event) {
    QLabel::paintEvent(event); // the frame; the label's own text is empty
    QPainter p(this);
    drawCaption(p);
    if (!bevels_)
        return;
    const QColor light = colourFromBgr(colour_).lighter(160);
    const QColor dark = colourFromBgr(colour_).darker(170);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    auto bevel = [&p](const QRect &r, const QColor &topLeft, const QColor &bottomRight) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    for (int i = 0; i < bevelWidth_; ++i) {
        bevel(outer.adjusted(i, i, -i, -i), light, dark); // raised
        bevel(inner.adjusted(bevelWidth_ - 1 + i, bevelWidth_ - 1 + i, 1 - bevelWidth_ - i,
                             1 - bevelWidth_ - i),
              dark, light); // lowered
    }
}

void Panel::mousePressEvent(QMouseEvent *event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void Panel::mouseReleaseEvent(QMouseEvent *event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked(this);
}

SpeedButton::SpeedButton(QWidget *parent) : QToolButton(parent) {
    setCheckable(true);
    setAutoRaise(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(32, 32));
}

} // namespace qbx
