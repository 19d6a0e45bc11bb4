#pragma once

#include "app/dialogs/MessageDialogs.h"

class QMessageBox;
class QWidget;

namespace solbargo {

// The dialogs as message boxes over the window, each closed by one of its buttons.
class MessageBoxDialogs final : public MessageDialogs {
public:
    explicit MessageBoxDialogs(QWidget *window) : m_window(window) { }

    void tell(MessageKind kind, const QString &text, const QString &details = {},
              std::function<void()> onClosed = {}) override;
    void ask(const QString &question, std::function<void(bool yes)> onAnswer) override;
    void showMessage(const QString &text) override;
    void chooseFile(const QString &title, const QString &filter,
                    std::function<void(const QString &path)> onChosen) override;

private:
    // Opens the box; `onClosed` runs with the button that closed it.
    void open(QMessageBox *box, std::function<void(int button)> onClosed);

    QWidget *m_window;
};

} // namespace solbargo
