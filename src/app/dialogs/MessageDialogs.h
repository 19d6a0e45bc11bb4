#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace solbargo {

// What a message box says it is: its icon and title.
enum class MessageKind { Error, Information, Question };

// Every message the application shows goes through here, so that a test can read and
// answer it. A dialog does not block: what follows it runs when it is closed.
class MessageDialogs {
public:
    virtual ~MessageDialogs() = default;

    // An error or a piece of information with one OK button; `onClosed` runs once it is
    // closed. `details`, when there are any, go into a part the user opens at will.
    virtual void tell(MessageKind kind, const QString &text, const QString &details = {},
                      std::function<void()> onClosed = {}) = 0;
    // A question answered "Oui" or "Non"; "Non" is the default, and Escape answers it.
    // `onAnswer` runs with true for "Oui".
    virtual void ask(const QString &question, std::function<void(bool yes)> onAnswer) = 0;
    // A plain message with one OK button.
    virtual void showMessage(const QString &text) = 0;
    // A file to open, among those `filter` shows ("Listes (*.csv *.xlsx)"); `onChosen` runs
    // with its path once one is chosen, not at all when the choice is given up.
    virtual void chooseFile(const QString &title, const QString &filter,
                            std::function<void(const QString &path)> onChosen) = 0;
    // A file to write, of one of the types `filters` lists ("PDF (*.pdf)"), `name` offered with
    // the first type's suffix; `onChosen` runs with its path and the index of the type chosen
    // once confirmed (a file already there is replaced only when the user agrees), not at all
    // when the choice is given up.
    virtual void chooseSaveFile(const QString &title, const QString &name, const QStringList &filters,
                                std::function<void(const QString &path, int type)> onChosen) = 0;
    // A line of text, `text` written in it to begin with; `onText` runs with what was typed
    // once it is confirmed, not at all when it is given up.
    virtual void askText(const QString &question, const QString &text,
                         std::function<void(const QString &typed)> onText) = 0;
    // One of `choices`, the `current` one offered first; `onChosen` runs with the index of
    // the one confirmed, not at all when the choice is given up.
    virtual void choose(const QString &question, const QStringList &choices, int current,
                        std::function<void(int index)> onChosen) = 0;
};

// An answer to a question that does `action` on "Oui" and nothing on "Non".
inline std::function<void(bool yes)> whenYes(std::function<void()> action)
{
    return [action = std::move(action)](bool yes) {
        if (yes)
            action();
    };
}

} // namespace solbargo
