#pragma once

class QGraphicsEffect;
class QObject;

namespace solbargo {

// The one shadow of the design: distance 3 towards the lower right, soft, black at 60 %.
QGraphicsEffect *makeShadow(QObject *parent);

} // namespace solbargo
