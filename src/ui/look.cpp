/*
 * Dresses the widgets of a window (background, panels, grid cells, glyph buttons) and keeps a ring
 * around the one with the keyboard focus. The application's focus changes choose the ring's target
 * through follow; the target's own events, seen by an event filter, then lead to place, which sets
 * the ring's geometry. paintEvent draws from that geometry, the target and the window's scale.
 */
#include "look.h"

#include "scaler.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QTabBar>

#include <algorithm>
#include <cmath>

namespace qbx {

void fillBackground(QWidget *window, std::uint32_t bgr) {
    // A child widget paints its palette's Window colour only with this on; otherwise its parent
    // shows through.
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, colourFromBgr(bgr));
    window->setPalette(pal);
}

Panel *makePanel(QWidget *parent, const QRect &geometry, std::uint32_t colour,
                 const QString &caption) {
    auto *p = new Panel(parent, colour);
    p->setGeometry(geometry);
    p->setCaption(caption);
    return p;
}

void styleGridCell(Panel *cell, int row, Qt::Alignment bodyAlignment) {
    cell->setBevels(true);
    // Row 0 is the header and ignores bodyAlignment.
    if (row == 0) {
        cell->setFont(pointFont(QStringLiteral("arial"), 10));
        cell->setAlignment(Qt::AlignCenter);
    } else {
        cell->setFont(pointFont(QStringLiteral("Courier New"), 14, true));
        cell->setAlignment(bodyAlignment | Qt::AlignVCenter);
    }
}

SpeedButton *glyphButton(QWidget *parent, const QRect &geometry, const char *glyph,
                         const QString &hint) {
    auto *b = new SpeedButton(parent);
    b->setGeometry(geometry);
    if (glyph)
        b->setIcon(
            QIcon(QStringLiteral(":/assets/") + QLatin1String(glyph) + QStringLiteral(".png")));
    b->setToolTip(hint);
    return b;
}

namespace {

// A ring around the focused widget, drawn above it in its parent; mouse input goes through.
// A tab bar fills its parent edge to edge, so there the ring marks its current tab inside it.
class KeyboardFocusFrame : public QWidget {
public:
    explicit KeyboardFocusFrame(QWidget *window) : QWidget(window) {
        setObjectName(QStringLiteral("keyboardFocusFrame"));
        setProperty("qbxUnscaled", true); // it follows its target, wherever that is shown
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void follow(QWidget *w) {
        // The old target must lose the filter and the tab connection first, or its events would go
        // on moving and repainting the ring. The pointer is null if that widget was destroyed
        // meanwhile.
        if (target_)
            target_->removeEventFilter(this);
        disconnect(tabChange_);
        target_ = w;
        if (!w) {
            hide();
            return;
        }
        // With the same parent both share one coordinate system, so place can use the target's
        // geometry as it is. A change of parent hides a widget; place shows it again.
        setParent(w->parentWidget());
        w->installEventFilter(this);
        if (auto *bar = qobject_cast<QTabBar *>(w))
            tabChange_ = connect(bar, &QTabBar::currentChanged, this, [this] { update(); });
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == target_) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                place();
                break;
            case QEvent::ParentChange:
                follow(target_);
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override {
        if (!target_)
            return;
        QRect ring = rect();
        if (auto *bar = qobject_cast<QTabBar *>(target_.data())) {
            // A tab bar without tabs has no current one to mark.
            if (bar->currentIndex() < 0)
                return;
            ring = bar->tabRect(bar->currentIndex());
        }
        QPainter p(this);
        const QRect outer = ring.adjusted(0, 0, -1, -1);
        const int w = lineWidth();
        for (int i = 0; i < w; ++i) {
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(outer.adjusted(i, i, -i, -i));
            p.setPen(QPen(Qt::yellow, 1));
            p.drawRect(outer.adjusted(w + i, w + i, -w - i, -w - i));
        }
    }

private:
    // Each of its two lines as wide as the window's scale, rounded.
    int lineWidth() const {
        const WindowScaler *scaler = scalerOf(window());
        return scaler ? std::max(1, int(std::lround(scaler->scale()))) : 1;
    }

    void place() {
        // isHidden does not count a target under a hidden ancestor, but there the ring, as its
        // sibling, disappears with it.
        if (!target_ || target_->isHidden()) {
            hide();
            return;
        }
        // At scale 1.5 a line is 2 wide and the margin 4: black takes insets 0 and 1, yellow 2 and
        // 3, so the target stays uncovered.
        const int margin = qobject_cast<QTabBar *>(target_.data()) ? 0 : 2 * lineWidth();
        setGeometry(target_->geometry().adjusted(-margin, -margin, margin, margin));
        raise();
        show();
        update();
    }

    QPointer<QWidget> target_;
    QMetaObject::Connection tabChange_;
};

} // namespace

void showKeyboardFocus(QWidget *window) {
    auto *frame = new KeyboardFocusFrame(window);
    QObject::connect(qApp, &QApplication::focusChanged, frame,
                     [window, frame](QWidget *, QWidget *now) {
                         // now is null when the application loses the focus, and a dialog's
                         // widgets have another window; both hide the ring. A widget that passes
                         // has a parent, which follow needs.
                         const bool inWindow = now && now != window && now->window() == window;
                         frame->follow(inWindow ? now : nullptr);
                     });
}

} // namespace qbx
