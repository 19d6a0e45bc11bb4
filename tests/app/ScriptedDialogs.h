#pragma once

#include "app/dialogs/MessageDialogs.h"

#include <QList>
#include <QMessageBox>

#include <functional>
#include <utility>

// Dialogs that a test reads and answers instead of a person.
class ScriptedDialogs final : public solbargo::MessageDialogs {
public:
    struct Shown {
        QString text;
        solbargo::MessageKind kind;
        QString details;
        // A plain message (showMessage), with no kind of its own.
        bool plain = false;
        std::function<void()> onClosed;
        std::function<void(bool yes)> onAnswer;
    };

    void tell(solbargo::MessageKind kind, const QString &text, const QString &details = {},
              std::function<void()> onClosed = {}) override
    {
        appear({.text = text, .kind = kind, .details = details, .onClosed = std::move(onClosed)});
    }

    void ask(const QString &question, std::function<void(bool yes)> onAnswer) override
    {
        appear({.text = question, .kind = solbargo::MessageKind::Question, .onAnswer = std::move(onAnswer)});
    }

    void showMessage(const QString &text) override
    {
        appear({.text = text, .kind = solbargo::MessageKind::Information, .plain = true});
    }

    // A file dialog chooses `nextFile` at once, or is given up when it is empty.
    void chooseFile(const QString &, const QString &, std::function<void(const QString &path)> onChosen) override
    {
        if (!nextFile.isEmpty())
            onChosen(std::exchange(nextFile, QString()));
    }
    QString nextFile;

    // A file to write is `nextSaveFile`, of the type at `nextSaveType`, chosen at once, or given
    // up when it is empty; the title, the name offered and the types are noted in `asked`.
    void chooseSaveFile(const QString &title, const QString &name, const QStringList &filters,
                        std::function<void(const QString &path, int type)> onChosen) override
    {
        asked << title + QStringLiteral(" [") + name + QStringLiteral(" | ") + filters.join(QStringLiteral(" | "))
                     + u']';
        if (!nextSaveFile.isEmpty())
            onChosen(std::exchange(nextSaveFile, QString()), std::exchange(nextSaveType, 0));
    }
    QString nextSaveFile;
    int nextSaveType = 0;

    // A line of text is answered with `nextText` at once, or given up when it is empty; the
    // question and the text offered are noted in `asked`.
    void askText(const QString &question, const QString &text,
                 std::function<void(const QString &typed)> onText) override
    {
        asked << question + QStringLiteral(" [") + text + u']';
        if (!nextText.isEmpty())
            onText(std::exchange(nextText, QString()));
    }
    QString nextText;

    // A choice is answered with the choice that reads `nextChoice`, or given up when none
    // does; the question and the choices offered, the one offered first marked with a *, are
    // noted in `asked`.
    void choose(const QString &question, const QStringList &choices, int current,
                std::function<void(int index)> onChosen) override
    {
        QStringList shown = choices;
        if (current >= 0 && current < shown.size())
            shown[current] += u'*';
        asked << question + QStringLiteral(" [") + shown.join(QStringLiteral(" | ")) + u']';
        if (const qsizetype index = choices.indexOf(std::exchange(nextChoice, QString())); index >= 0)
            onChosen(int(index));
    }
    QString nextChoice;
    QStringList asked;

    // Closes the oldest open dialog as that button of its box would: Yes answers a question
    // "Oui", any other button "Non"; a message is closed whatever the button.
    void answer(QMessageBox::StandardButton button)
    {
        Shown dialog = shown.takeFirst();
        if (dialog.onAnswer)
            dialog.onAnswer(button == QMessageBox::Yes);
        else if (dialog.onClosed)
            dialog.onClosed();
    }

    QList<Shown> shown;
    // Called as each dialog appears, to look at the window at that moment.
    std::function<void(const Shown &)> onShown;

private:
    void appear(Shown dialog)
    {
        shown.append(std::move(dialog));
        if (onShown)
            onShown(shown.last());
    }
};
