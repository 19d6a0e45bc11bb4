#pragma once

#include "app/dialogs/MessageDialogs.h"

class QInputDialog;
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
    void chooseSaveFile(const QString &title, const QString &name, const QStringList &filters,
                        std::function<void(const QString &path, int type)> onChosen) override;
    void askText(const QString &question, const QString &text,
                 std::function<void(const QString &typed)> onText) override;
    void choose(const QString &question, const QStringList &choices, int current,
                std::function<void(int index)> onChosen) override;

private:
    // Opens the box; `onClosed` runs with the button that closed it.
    void open(QMessageBox *box, std::function<void(int button)> onClosed);
    // An input dialog over the window, its buttons in French, deleted once closed.
    QInputDialog *inputDialog(const QString &question);

    QWidget *m_window;
};

} // namespace solbargo
