#pragma once

#include <QToolButton>

class QLineEdit;

namespace solbargo {

// A button at the right end of an edit: the edit shows its text while the button is held
// down, by the mouse or by Space, and masks it when the button is released. Return and a
// screen reader's press cannot hold it: they show the text until the next one, or until the
// focus leaves the edit and its button.
class RevealButton final : public QToolButton {
    Q_OBJECT

public:
    RevealButton(QLineEdit *edit, QSize size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void place();
    void reveal(bool shown);

    QLineEdit *m_edit;
    bool m_held = false; // by the mouse or Space: masked on release
    bool m_shownUntilNext = false; // by Return or a reader's press
};

} // namespace solbargo
