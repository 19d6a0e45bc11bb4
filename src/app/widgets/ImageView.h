#pragma once

#include <QPixmap>
#include <QWidget>

namespace solbargo {

// A picture fitted into the control, proportions kept.
class ImageView final : public QWidget {
    Q_OBJECT

public:
    explicit ImageView(QWidget *parent = nullptr);

    const QPixmap &picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace solbargo
