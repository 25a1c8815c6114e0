#pragma once

// The geometry of a scaled window as the user sees it: rectangles mapped into a reference
// widget and compared with the layout's pixels times the scale.

#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>

#include <cmath>

namespace qbxtest {

// The scales the layout tests run at, as a "scale" column: larger, the legible limit and 1.
inline void addScaleRows() {
    QTest::addColumn<double>("scale");
    for (const char *scale : {"1.5", "0.75", "1.0"})
        QTest::newRow(scale) << QString::fromLatin1(scale).toDouble();
}

// `w`'s rectangle in the coordinates of `reference`, one of its ancestors.
inline QRect rectIn(const QWidget *w, const QWidget *reference) {
    return QRect(w->mapTo(reference, QPoint(0, 0)), w->size());
}

inline QRect timesScale(const QRect &design, double scale) {
    const auto s = [scale](int v) { return int(std::lround(v * scale)); };
    return QRect(s(design.x()), s(design.y()), s(design.width()), s(design.height()));
}

// Empty when `actual` is within `tolerance` pixels of `expected` on every edge and
// length; otherwise both, for the failure message.
inline QString rectMismatch(const QRect &actual, const QRect &expected, int tolerance = 1) {
    const bool near = std::abs(actual.x() - expected.x()) <= tolerance &&
                      std::abs(actual.y() - expected.y()) <= tolerance &&
                      std::abs(actual.width() - expected.width()) <= tolerance &&
                      std::abs(actual.height() - expected.height()) <= tolerance;
    if (near)
        return {};
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return QStringLiteral("at ") + text(actual) + QStringLiteral(", expected ") + text(expected);
}

} // namespace qbxtest
