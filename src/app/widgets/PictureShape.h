#pragma once

#include "app/Pictures.h"

#include <QWidget>

namespace solbargo {

// A circle, rectangle or rounded rectangle filled with a picture stretched to it, without
// an outline. A circle takes the smaller side as its diameter, centred. The picture is drawn
// when first painted: a page not yet shown costs no drawing at start.
class PictureShape final : public QWidget {
    Q_OBJECT

public:
    enum class Shape { Circle, Rectangle, RoundRect };

    PictureShape(Shape shape, Picture picture, QWidget *parent = nullptr);

    // The fill, shared with whoever else shows it.
    const QPixmap &picture() const { return sharedPicture(m_picture); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF shapeRect() const;

    Shape m_shape;
    Picture m_picture;
};

} // namespace solbargo
