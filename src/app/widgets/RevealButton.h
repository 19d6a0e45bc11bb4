#pragma once

#include <QToolButton>

class QLineEdit;

namespace solbargo {

// A button at the right end of an edit: the edit shows its text while the button is held
// down and masks it again when the button is released.
class RevealButton final : public QToolButton {
    Q_OBJECT

public:
    RevealButton(QLineEdit *edit, QSize size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QLineEdit *m_edit;
};

} // namespace solbargo
