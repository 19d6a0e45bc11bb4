/*
 * Shows messages, questions and prompts for files, texts and choices as dialogs over m_window. No
 * method waits: each returns once its dialog is open, and the answer comes later through a
 * callback. Message boxes all pass through open(), which prepares their text and reports the
 * button, while the text and choice prompts share inputDialog(). A dialog deletes itself when
 * closed, so no pointer to it may be kept. A cancelled prompt makes no callback, whereas a
 * dismissed question is answered as No.
 */
#include "app/dialogs/MessageBoxDialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>

#include <algorithm>

namespace solbargo {

namespace {

// There is no default case, so that a compiler can warn when a new kind is left out. Running past
// the switch is undefined behaviour, here and in titleOf.
QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Question: return QMessageBox::Question;
    }
    Q_UNREACHABLE();
}

QString titleOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QCoreApplication::translate("solbargo::MessageBoxDialogs", "Erreur");
    case MessageKind::Information: return QCoreApplication::translate("solbargo::MessageBoxDialogs", "Information");
    case MessageKind::Question: return QCoreApplication::translate("solbargo::MessageBoxDialogs", "Confirmation");
    }
    Q_UNREACHABLE();
}

// The text with the spaces where a line would pass `width` turned into line breaks.
QString brokenAtSpaces(const QString &text, const QFontMetrics &metrics, int width)
{
    // If ten characters fit, "one two three" becomes "one two" and "three", as the third word
    // would make 13.
    QStringList lines;
    // Line breaks already in the text are kept, and each paragraph is filled separately.
    for (const QString &paragraph : text.split(u'\n')) {
        QString line;
        for (const QString &word : paragraph.split(u' ')) {
            // The test for an empty line lets a word wider than `width` stand alone, uncut,
            // instead of putting an empty line before it.
            if (!line.isEmpty() && metrics.horizontalAdvance(line + u' ' + word) > width) {
                lines << line;
                line = word;
            } else {
                line = line.isEmpty() ? word : line + u' ' + word;
            }
        }
        // Adds the paragraph's last line. An empty paragraph gives an empty line, so blank lines
        // in the text survive.
        lines << line;
    }
    return lines.join(u'\n');
}

// "pdf" for "PDF (*.pdf)": the first pattern's suffix.
QString suffixOf(const QString &filter)
{
    // "Images (*.png *.jpg)" gives "png"; a filter such as "All (*)" has no suffix to find and
    // gives an empty string.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}

} // namespace

// `onClosed` may be empty, and open() is given a wrapper that checks it.
void MessageBoxDialogs::tell(MessageKind kind, const QString &text, const QString &details,
                             std::function<void()> onClosed)
{
    auto *box = new QMessageBox(iconOf(kind), titleOf(kind), text, QMessageBox::Ok, m_window);
    box->setDetailedText(details);
    open(box, [onClosed = std::move(onClosed)](int) {
        if (onClosed)
            onClosed();
    });
}

void MessageBoxDialogs::ask(const QString &question, std::function<void(bool yes)> onAnswer)
{
    auto *box = new QMessageBox(iconOf(MessageKind::Question), titleOf(MessageKind::Question), question,
                                QMessageBox::Yes | QMessageBox::No, m_window);
    // Pressing Enter without reading answers No, so a confirmation needs a deliberate choice.
    box->setDefaultButton(QMessageBox::No);
    // Any button but Yes counts as No. `onAnswer` is called unchecked and must not be empty.
    open(box, [onAnswer = std::move(onAnswer)](int button) { onAnswer(button == QMessageBox::Yes); });
}

void MessageBoxDialogs::showMessage(const QString &text)
{
    auto *box =
        new QMessageBox(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok, m_window);
    open(box, {});
}

void MessageBoxDialogs::chooseFile(const QString &title, const QString &filter,
                                   std::function<void(const QString &path)> onChosen)
{
    auto *dialog = new QFileDialog(m_window, title, QDir::homePath(), filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // fileSelected comes only when a file is accepted, so cancelling makes no callback.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [onChosen = std::move(onChosen)](const QString &path) { onChosen(path); });
    dialog->open();
}

// `name` comes without a suffix, and `type` in the callback is the chosen filter's index in
// `filters`.
void MessageBoxDialogs::chooseSaveFile(const QString &title, const QString &name, const QStringList &filters,
                                       std::function<void(const QString &path, int type)> onChosen)
{
    auto *dialog = new QFileDialog(m_window, title, QDir::homePath());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A name typed without a suffix takes the type's; the dialog itself changes the suffix
    // shown when another type is chosen.
    dialog->setDefaultSuffix(suffixOf(filters.value(0)));
    // "order" with "PDF (*.pdf)" as first filter is proposed as "order.pdf". The default suffix
    // must be set before this line reads it.
    dialog->selectFile(name + u'.' + dialog->defaultSuffix());
    // Without this, a bare name typed after changing the type would still get the first type's
    // suffix.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog](const QString &filter) { dialog->setDefaultSuffix(suffixOf(filter)); });
    // With "PDF (*.pdf)" and "HTML (*.html)", choosing the second gives 1. A selected filter not
    // found in the list gives -1, which is raised to 0, the first type.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [dialog, filters, onChosen = std::move(onChosen)](const QString &path) {
                         onChosen(path, int(std::max<qsizetype>(0, filters.indexOf(dialog->selectedNameFilter()))));
                     });
    dialog->open();
}

// An accepted empty text is passed on as such; cancelling makes no callback.
void MessageBoxDialogs::askText(const QString &question, const QString &text,
                                std::function<void(const QString &typed)> onText)
{
    QInputDialog *dialog = inputDialog(question);
    dialog->setTextValue(text);
    QObject::connect(dialog, &QInputDialog::textValueSelected, dialog,
                     [onText = std::move(onText)](const QString &typed) { onText(typed); });
    dialog->open();
}

void MessageBoxDialogs::choose(const QString &question, const QStringList &choices, int current,
                               std::function<void(int index)> onChosen)
{
    QInputDialog *dialog = inputDialog(question);
    dialog->setComboBoxItems(choices);
    dialog->setComboBoxEditable(false);
    // The items must already be in the dialog for this text to select one. An index out of range,
    // such as -1, leaves the first choice selected.
    if (current >= 0 && current < choices.size())
        dialog->setTextValue(choices[current]);
    // The dialog reports the chosen text, so its index is looked up again. The choices should
    // differ from one another: of two equal texts, the first one's index is given.
    QObject::connect(dialog, &QInputDialog::textValueSelected, dialog,
                     [choices, onChosen = std::move(onChosen)](const QString &chosen) {
                         if (const qsizetype index = choices.indexOf(chosen); index >= 0)
                             onChosen(int(index));
                     });
    dialog->open();
}

// Returns the dialog not yet opened, so that callers can set its value and connect to it first.
// They must then open it, as it deletes itself on being closed.
QInputDialog *MessageBoxDialogs::inputDialog(const QString &question)
{
    auto *dialog = new QInputDialog(m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QCoreApplication::applicationName());
    dialog->setLabelText(question);
    dialog->setOkButtonText(QCoreApplication::translate("solbargo::MessageBoxDialogs", "OK"));
    dialog->setCancelButtonText(QCoreApplication::translate("solbargo::MessageBoxDialogs", "Annuler"));
    return dialog;
}

// Takes over a box made by tell, ask or showMessage, whose `onClosed` may be empty. m_window must
// not be null, since its width is read here.
void MessageBoxDialogs::open(QMessageBox *box, std::function<void(int button)> onClosed)
{
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Texts come from servers too: shown as written, never as markup, and wrapped to stay
    // inside the window.
    box->setTextFormat(Qt::PlainText);
    // The name is the one Qt gives its own label inside the box; should it not be found, the text
    // stays as it was, without added breaks. A window 380 wide leaves 380 - 140 = 240 for the
    // text, and one 200 wide gets the minimum of 160 instead of 60.
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        // The box sizes its label for one line up to the screen's width and turns word wrap
        // off to measure it: the lines are broken here, at spaces, to the window's width.
        const int width = qMax(160, m_window->width() - 140);
        // Measured with the label's own font, since another font would put the breaks in the wrong
        // places.
        box->setText(brokenAtSpaces(box->text(), QFontMetrics(label->font()), width));
        label->setMaximumWidth(width);
    }
    // Closed by a button or by Escape, which picks the box's escape button (No, or OK).
    QObject::connect(box, &QMessageBox::finished, box, [box, onClosed = std::move(onClosed)] {
        if (onClosed)
            onClosed(box->standardButton(box->clickedButton()));
    });
    box->open();
}

} // namespace solbargo
