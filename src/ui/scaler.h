#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QScreen;
class QWidget;

namespace qbx {

// The smallest scale at which the layouts stay legible.
constexpr double minimumLegibleScale = 0.75;

// The largest scale at which `design` fits `room`, whatever its size (0 for an empty one).
double fitScale(QSize design, QSize room);
// A length of the layout at a scale: edges are scaled and rounded, so that neighbours that
// share or overlap by an edge keep doing so.
int scaledLength(int length, double scale);
QRect scaledRect(const QRect &design, double scale);

// Scales a window's contents as a whole. The window's layout is given in pixels at scale 1
// (its design size); every widget in it keeps the geometry, font, icon size, picture and
// style-sheet lengths it was built with, and gets them times the largest scale at which
// the design fits the window. So everything is laid out and drawn at the scaled size, with
// nothing stretched. The design is centred in the window; the rest shows the window's own
// background. At the design size nothing is changed.
//
// Widgets placed by a layout or by the widget that holds them (a tab widget's pages) keep
// that placement; the insides of composite widgets (lists, tab bars, edits) are theirs. A
// widget with the property "qbxUnscaled" set places itself.
class WindowScaler : public QObject {
    Q_OBJECT

public:
    // `minimumScale` bounds the window's size from below; it may still be shown smaller
    // (full screen on a small screen), the contents then smaller too.
    WindowScaler(QWidget *window, QSize designSize, double minimumScale = minimumLegibleScale);

    double scale() const { return scale_; }
    double minimumScale() const { return minimumScale_; }
    QSize designSize() const { return design_; }
    // Where the design's origin lies in the window.
    QPoint offset() const { return offset_; }

    // Makes the window as large as the design at `scale` (a maximised or full-screen
    // window keeps its size).
    void setScale(double scale);
    // Once, before a window is first shown: the largest scale up to 1 at which the window
    // and its frame fit the room `screen` leaves free, no smaller than the minimum.
    void fitToScreen(const QScreen *screen);
    // A new design size, at the scale in force: the window follows.
    void setDesignSize(QSize size);
    // Moves or resizes a widget in design pixels; it is shown at the scale in force.
    void setDesignGeometry(QWidget *widget, const QRect &geometry);
    QRect designGeometry(QWidget *widget) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Design {
        QRect geometry;
        bool sized = true; // false: the widget takes its own size hint
        bool ownFont = false;
        QFont font;
        QSize iconSize;
        QString styleSheet;
        bool scaledContents = false;
        bool hasPixmap = false;
        int indicator = 0; // a check or radio button's box
    };

    void apply(bool force = false);
    void recordTree(QWidget *parent);
    void applyTo(QWidget *parent, bool top);
    Design &designOf(QWidget *widget);
    void place(QWidget *widget, const Design &design, bool top);
    QSize windowSize(QSize design, double scale) const;

    QWidget *window_;
    QSize design_;
    double minimumScale_;
    double scale_ = 1.0;
    double requested_ = 1.0;
    QPoint offset_;
    bool applied_ = false;
    bool rootOwnFont_ = false;
    QFont rootFont_;
    QHash<QObject *, Design> designs_;
};

// The window's scaler, or null when its contents are not scaled.
WindowScaler *scalerOf(const QWidget *window);

} // namespace qbx
