#pragma once

#include "app/dialogs/MessageDialogs.h"

class QWidget;

namespace solbargo {

// The dialogs as message boxes over the window, each closed by one of its buttons.
class MessageBoxDialogs final : public MessageDialogs {
public:
    explicit MessageBoxDialogs(QWidget *window) : m_window(window) { }

    void messageDialog(const QString &text, MsgDlgType type, QMessageBox::StandardButtons buttons,
                       QMessageBox::StandardButton defaultButton, CloseProc closeProc,
                       const QString &details = {}) override;
    void showMessage(const QString &text) override;

private:
    void open(QMessageBox *box, CloseProc closeProc);

    QWidget *m_window;
};

} // namespace solbargo
