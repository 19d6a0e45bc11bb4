#pragma once

#include "app/Pictures.h"

#include <QAbstractButton>

namespace solbargo {

// A button that is a picture in a circle (the basket, the paper plane): clicked by a tap, or
// from the keyboard with Space or Return, and outlined while the keyboard is on it.
class PictureButton final : public QAbstractButton {
    Q_OBJECT

public:
    PictureButton(Picture picture, QWidget *parent = nullptr);

    // A count drawn in a disc at its top right corner (the basket's lines); none at 0.
    void setBadge(int count);
    int badge() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Picture m_picture;
    int m_badge = 0;
};

} // namespace solbargo
