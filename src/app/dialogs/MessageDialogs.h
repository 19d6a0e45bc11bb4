#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace solbargo {

enum class MsgDlgType { Error, Information, Confirmation };

// Every message the application shows goes through here, so that a test can read and
// answer it. A dialog does not block: its follow-up runs in the close procedure, with the
// button that closed it.
class MessageDialogs {
public:
    using CloseProc = std::function<void(QMessageBox::StandardButton)>;

    virtual ~MessageDialogs() = default;

    // `details`, when there are any, go into a part the user opens at will.
    virtual void messageDialog(const QString &text, MsgDlgType type, QMessageBox::StandardButtons buttons,
                               QMessageBox::StandardButton defaultButton, CloseProc closeProc,
                               const QString &details = {}) = 0;
    // A plain message with one OK button.
    virtual void showMessage(const QString &text) = 0;
};

} // namespace solbargo
