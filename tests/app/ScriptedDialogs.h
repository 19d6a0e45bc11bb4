#pragma once

#include "app/dialogs/MessageDialogs.h"

#include <QList>

#include <functional>

// Dialogs that a test reads and answers instead of a person.
class ScriptedDialogs final : public solbargo::MessageDialogs {
public:
    struct Shown {
        QString text;
        solbargo::MsgDlgType type;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        CloseProc closeProc;
        bool plain = false;
        QString details;
    };

    void messageDialog(const QString &text, solbargo::MsgDlgType type, QMessageBox::StandardButtons buttons,
                       QMessageBox::StandardButton defaultButton, CloseProc closeProc,
                       const QString &details = {}) override
    {
        shown.append({text, type, buttons, defaultButton, std::move(closeProc), false, details});
        if (onShown)
            onShown(shown.last());
    }

    void showMessage(const QString &text) override
    {
        shown.append({text, solbargo::MsgDlgType::Information, QMessageBox::Ok, QMessageBox::Ok, {}, true});
        if (onShown)
            onShown(shown.last());
    }

    // Closes the oldest open dialog with the given button.
    void answer(QMessageBox::StandardButton button)
    {
        Shown dialog = shown.takeFirst();
        if (dialog.closeProc)
            dialog.closeProc(button);
    }

    QList<Shown> shown;
    // Called as each dialog appears, to look at the window at that moment.
    std::function<void(const Shown &)> onShown;
};
