#include "scaler.h"

#include "panel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qbx {

namespace {

QFont scaledFont(const QFont &design, double scale) {
    QFont f = design;
    if (design.pixelSize() > 0)
        f.setPixelSize(std::max(1, scaledLength(design.pixelSize(), scale)));
    else if (design.pointSizeF() > 0)
        f.setPointSizeF(design.pointSizeF() * scale);
    return f;
}

// Every length a style sheet gives in pixels.
QString scaledStyleSheet(const QString &design, double scale) {
    static const QRegularExpression length(QStringLiteral("(\\d+(?:\\.\\d+)?)px"));
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &m : length.globalMatch(design)) {
        out += design.mid(last, m.capturedStart() - last);
        out +=
            QString::number(std::lround(m.captured(1).toDouble() * scale)) + QStringLiteral("px");
        last = m.capturedEnd();
    }
    return out + design.mid(last);
}

QString indicatorStyleSheet(const QWidget *button, int designSize, double scale) {
    const QString side = QString::number(std::max(1, scaledLength(designSize, scale)));
    return QLatin1String(button->metaObject()->className()) +
           QStringLiteral("::indicator { width: %1px; height: %1px; }").arg(side);
}

// Placed by the widget that holds it, not by its own geometry.
bool placedByParent(const QWidget *widget) {
    const QWidget *parent = widget->parentWidget();
    if (qobject_cast<const QTabWidget *>(parent) || qobject_cast<const QStackedWidget *>(parent))
        return true;
    return parent->layout() != nullptr && parent->layout()->indexOf(widget) >= 0;
}

// Composite widgets lay out their own insides.
bool holdsDesignedChildren(const QWidget *widget) {
    return !qobject_cast<const QAbstractScrollArea *>(widget) &&
           !qobject_cast<const QTabBar *>(widget) &&
           !qobject_cast<const QAbstractButton *>(widget) &&
           !qobject_cast<const QLineEdit *>(widget) && !qobject_cast<const QComboBox *>(widget) &&
           !qobject_cast<const QAbstractSpinBox *>(widget) &&
           !qobject_cast<const QAbstractSlider *>(widget);
}

} // namespace

double fitScale(QSize design, QSize room) {
    if (design.isEmpty())
        return 1.0;
    if (room.isEmpty())
        return 0.0;
    return std::min(double(room.width()) / design.width(), double(room.height()) / design.height());
}

int scaledLength(int length, double scale) {
    return int(std::lround(length * scale));
}

QRect scaledRect(const QRect &design, double scale) {
    const int left = scaledLength(design.x(), scale);
    const int top = scaledLength(design.y(), scale);
    const int right = scaledLength(design.x() + design.width(), scale);
    const int bottom = scaledLength(design.y() + design.height(), scale);
    return QRect(left, top, right - left, bottom - top);
}

WindowScaler::WindowScaler(QWidget *window, QSize designSize, double minimumScale)
    : QObject(window), window_(window), design_(designSize), minimumScale_(minimumScale) {
    setObjectName(QStringLiteral("windowScaler"));
    window_->setMinimumSize(windowSize(design_, minimumScale_));
    window_->installEventFilter(this);
}

QSize WindowScaler::windowSize(QSize design, double scale) const {
    return QSize(scaledLength(design.width(), scale), scaledLength(design.height(), scale));
}

bool WindowScaler::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window_ && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}

void WindowScaler::setScale(double scale) {
    requested_ = scale;
    if (!(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        window_->resize(windowSize(design_, scale));
    apply(true);
}

void WindowScaler::fitToScreen(const QScreen *screen) {
    if (screen == nullptr)
        return;
    // A window manager's frame, as much as the main window's check leaves for it.
    const QSize frame(50, 50);
    const double s = fitScale(design_ + frame, screen->availableGeometry().size());
    if (s < 1.0)
        setScale(std::max(s, minimumScale_));
}

void WindowScaler::setDesignSize(QSize size) {
    design_ = size;
    const QSize minimum = windowSize(design_, minimumScale_);
    // A minimum above the window's size would resize it on its own, one above the new size
    // would keep it from shrinking: the lower of both while it is resized.
    window_->setMinimumSize(minimum.boundedTo(window_->minimumSize()));
    setScale(scale_);
    window_->setMinimumSize(minimum);
}

void WindowScaler::setDesignGeometry(QWidget *widget, const QRect &geometry) {
    Design &d = designOf(widget);
    d.geometry = geometry;
    d.sized = true;
    if (applied_)
        place(widget, d, widget->parentWidget() == window_);
    else
        widget->setGeometry(geometry);
}

QRect WindowScaler::designGeometry(QWidget *widget) const {
    const auto found = designs_.constFind(widget);
    return found != designs_.constEnd() ? found->geometry : widget->geometry();
}

void WindowScaler::apply(bool force) {
    const QSize room = window_->size();
    // A window made for a scale shows that scale exactly, not one its rounding gives.
    double s = room == windowSize(design_, requested_) ? requested_ : fitScale(design_, room);
    if (s <= 0)
        return;
    const QSize used = windowSize(design_, s);
    const QPoint offset((room.width() - used.width()) / 2, (room.height() - used.height()) / 2);
    if (!force && s == scale_ && offset == offset_)
        return;
    if (!applied_) {
        if (s == 1.0 && offset.isNull()) {
            scale_ = s;
            return; // the window as it was built
        }
        rootOwnFont_ = window_->testAttribute(Qt::WA_SetFont);
        rootFont_ = window_->font();
        applied_ = true;
    }
    // All as built before anything changes: a child's font is its parent's until then.
    recordTree(window_);
    scale_ = s;
    offset_ = offset;
    // Widgets without a font of their own follow the window's.
    if (s == 1.0)
        window_->setFont(rootOwnFont_ ? rootFont_ : QFont());
    else
        window_->setFont(scaledFont(rootFont_, s));
    applyTo(window_, true);
}

void WindowScaler::recordTree(QWidget *parent) {
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w == nullptr || w->isWindow() || w->property("qbxUnscaled").toBool())
            continue;
        designOf(w);
        if (holdsDesignedChildren(w))
            recordTree(w);
    }
}

WindowScaler::Design &WindowScaler::designOf(QWidget *widget) {
    auto found = designs_.find(widget);
    if (found != designs_.end())
        return *found;
    // Not seen yet: as it was built, in design pixels.
    Design d;
    d.geometry = widget->geometry();
    d.sized = widget->testAttribute(Qt::WA_Resized);
    d.ownFont = widget->testAttribute(Qt::WA_SetFont);
    d.font = widget->font();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        d.iconSize = button->iconSize();
    d.styleSheet = widget->styleSheet();
    // The style draws the boxes of check and radio buttons in a size of its own.
    if (qobject_cast<QCheckBox *>(widget))
        d.indicator = widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    else if (qobject_cast<QRadioButton *>(widget))
        d.indicator =
            widget->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget);
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        d.hasPixmap = !label->pixmap().isNull();
        d.scaledContents = label->hasScaledContents();
    }
    connect(widget, &QObject::destroyed, this, [this](QObject *gone) { designs_.remove(gone); });
    return *designs_.insert(widget, d);
}

void WindowScaler::place(QWidget *widget, const Design &design, bool top) {
    QRect r = scaledRect(design.geometry, scale_);
    if (top)
        r.translate(offset_);
    if (design.sized) {
        widget->setGeometry(r);
    } else {
        widget->move(r.topLeft());
        widget->adjustSize();
    }
}

void WindowScaler::applyTo(QWidget *parent, bool top) {
    const double s = scale_;
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w == nullptr || w->isWindow() || w->property("qbxUnscaled").toBool())
            continue;
        const Design &d = designOf(w);
        // Every widget gets its own scaled font: below a style sheet, fonts are not passed
        // on to children. At scale 1 those without a font of their own inherit again.
        if (s != 1.0)
            w->setFont(scaledFont(d.font, s));
        else
            w->setFont(d.ownFont ? d.font : QFont());
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && d.iconSize.isValid())
            button->setIconSize(windowSize(d.iconSize, s));
        // A new style sheet polishes the widget and all below it again: only when its
        // lengths, rounded, change (a window dragged larger changes them now and then).
        QString sheet = d.styleSheet;
        if (s != 1.0 && !sheet.isEmpty())
            sheet = scaledStyleSheet(sheet, s);
        else if (s != 1.0 && d.indicator > 0)
            sheet = indicatorStyleSheet(w, d.indicator, s);
        if (sheet != w->styleSheet())
            w->setStyleSheet(sheet);
        if (auto *label = qobject_cast<QLabel *>(w); label && d.hasPixmap)
            label->setScaledContents(s == 1.0 ? d.scaledContents : true); // smooth, from its source
        if (auto *panel = qobject_cast<Panel *>(w))
            panel->setScale(s);
        if (!placedByParent(w))
            place(w, d, top);
        if (holdsDesignedChildren(w))
            applyTo(w, false);
    }
}

WindowScaler *scalerOf(const QWidget *window) {
    return window ? window->findChild<WindowScaler *>(QStringLiteral("windowScaler"),
                                                      Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace qbx
