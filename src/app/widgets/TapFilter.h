#pragma once

#include <QObject>

class QWidget;

namespace solbargo {

// Turns a press and release of the left button inside a widget into one tap, for
// controls that have no click of their own (labels, pictures).
class TapFilter final : public QObject {
    Q_OBJECT

public:
    // The filter belongs to the widget.
    static TapFilter *attach(QWidget *widget);

signals:
    void tapped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TapFilter(QWidget *widget);

    QWidget *m_widget;
    bool m_pressed = false;
};

} // namespace solbargo
