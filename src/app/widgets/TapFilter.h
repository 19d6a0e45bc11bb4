#pragma once

#include <QObject>

class QWidget;

namespace solbargo {

// Turns a press and release of the left button inside a widget into one tap, for
// controls that have no click of their own (labels, pictures). A control that acts as a
// button or a link is also reached with Tab and tapped with Space or Return, and a screen
// reader finds it as a link (a label) or a button, which its press action taps.
class TapFilter final : public QObject {
    Q_OBJECT

public:
    enum class Keyboard { Reachable, Unreachable };

    // The filter belongs to the widget.
    static TapFilter *attach(QWidget *widget, Keyboard keyboard = Keyboard::Reachable);

    bool isKeyboardReachable() const { return m_keyboard == Keyboard::Reachable; }

signals:
    void tapped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TapFilter(QWidget *widget, Keyboard keyboard);

    QWidget *m_widget;
    Keyboard m_keyboard;
    bool m_pressed = false;
};

} // namespace solbargo
