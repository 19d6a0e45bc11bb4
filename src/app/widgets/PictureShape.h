#pragma once

#include "app/Pictures.h"

#include <QWidget>

class QPainter;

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
    Shape m_shape;
    Picture m_picture;
};

// Draws the picture filling the shape inside `area` (a circle takes the smaller side, centred),
// outlined when `focused`: a picture that acts as a button shows when the keyboard is on it.
void paintPictureShape(QPainter &painter, const QRect &area, PictureShape::Shape shape, Picture picture, bool focused);

} // namespace solbargo
