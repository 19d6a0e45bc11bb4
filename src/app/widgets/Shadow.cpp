/*
 * Builds a drop shadow effect that belongs to the given parent.
 */
#include "app/widgets/Shadow.h"

#include <QGraphicsDropShadowEffect>

#include <cmath>
#include <numbers>

namespace solbargo {

QGraphicsEffect *makeShadow(QObject *parent)
{
    auto *shadow = new QGraphicsDropShadowEffect(parent);
    // 3 × cos 45° is about 2.12 on each axis, which makes a diagonal of 3.
    const qreal along = 3 * std::cos(std::numbers::pi / 4);
    shadow->setOffset(along, along);
    shadow->setBlurRadius(6);
    shadow->setColor(QColor(0, 0, 0, 153));
    return shadow;
}

} // namespace solbargo
