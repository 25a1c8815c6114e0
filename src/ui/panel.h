#pragma once

#include <QFont>
#include <QLabel>
#include <QToolButton>

#include <cstdint>

class QPainter;

namespace qbx {

// Colours are 24-bit values with blue in the high byte ($00BBGGRR).
QColor colourFromBgr(std::uint32_t bgr);

// "Courier New" and "Arial" as the metric-compatible Liberation fonts.
void installFontSubstitutes();
QFont pointFont(const QString &family, int points, bool bold = false);
QFont pixelFont(const QString &family, int pixels, bool bold = false);
// A font given by the height of its character cell (ascent plus descent) in pixels, as the
// layout's list fonts are, rather than by its em size.
QFont cellHeightFont(const QString &family, int cellPixels, bool bold = false);

// A panel: a coloured cell with a caption, optional bevels and a click. A caption cut by
// the panel's width is shown whole in its tooltip.
//
// The panel draws its caption itself, as a plain-text label draws its text, and the label's
// own text stays empty: a label's text costs a layout update and an accessibility event at
// every change, and a reload changes hundreds of captions. Assistive technology reads the
// caption as the panel's name.
class Panel : public QLabel {
    Q_OBJECT

public:
    explicit Panel(QWidget *parent = nullptr, std::uint32_t colour = 0x00F0F0F0);

    void setColour(std::uint32_t bgr);
    std::uint32_t colour() const { return colour_; }
    void setCaption(const QString &caption);
    const QString &caption() const { return caption_; }
    // Outer bevel raised and inner lowered, as the grid cells are drawn.
    void setBevels(bool raisedAndLowered);
    // The bevels of a scaled window: each as many pixels wide as the scale, rounded.
    void setScale(double scale);

    int tag = 0;

signals:
    void clicked(qbx::Panel *panel);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateCutTooltip();
    void drawCaption(QPainter &painter) const;

    QString caption_;
    std::uint32_t colour_ = ~0u; // no colour of $00BBGGRR: the first one is always set
    // Of the font, measured when first asked; -1 until then. The cell advance (in 64ths of a
    // pixel) is -1 for a font that is not of fixed pitch.
    int widestGlyph_ = -1;
    qint64 cellAdvance64_ = -1;
    QString tip_; // the tooltip set, compared here rather than in the widget's extra data
    bool bevels_ = false;
    int bevelWidth_ = 1;
    bool pressed_ = false;
};

// A flat button that stays down after a click until it is released again.
class SpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit SpeedButton(QWidget *parent = nullptr);

    bool isDown() const { return isChecked(); }
    void setDown(bool down) { setChecked(down); }
};

} // namespace qbx
