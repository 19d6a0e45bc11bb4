#pragma once

#include "app/Pictures.h"

#include <QFrame>

class QLabel;

namespace solbargo {

class PictureShape;

// A category button of the categories page: a panel holding the category's picture in a
// circle and its caption along the bottom.
class CategoryTile final : public QFrame {
    Q_OBJECT

public:
    CategoryTile(Picture picture, const QString &caption, int captionHeight, QWidget *parent = nullptr);

    PictureShape *circle() const { return m_circle; }
    QLabel *caption() const { return m_caption; }

signals:
    // The picture was tapped, or pressed from the keyboard.
    void tapped();

private:
    PictureShape *m_circle;
    QLabel *m_caption;
};

} // namespace solbargo
