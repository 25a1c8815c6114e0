#include "look.h"

#include <QIcon>

namespace qbx {

void fillBackground(QWidget *window, std::uint32_t bgr) {
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, colourFromBgr(bgr));
    window->setPalette(pal);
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

} // namespace qbx
