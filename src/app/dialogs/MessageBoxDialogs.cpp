#include "app/dialogs/MessageBoxDialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>

namespace solbargo {

namespace {

QMessageBox::Icon iconOf(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Error: return QMessageBox::Critical;
    case MsgDlgType::Information: return QMessageBox::Information;
    case MsgDlgType::Confirmation: return QMessageBox::Question;
    }
    Q_UNREACHABLE();
}

QString titleOf(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Error: return QStringLiteral("Erreur");
    case MsgDlgType::Information: return QStringLiteral("Information");
    case MsgDlgType::Confirmation: return QStringLiteral("Confirmation");
    }
    Q_UNREACHABLE();
}

// The text with the spaces where a line would pass `width` turned into line breaks.
QString brokenAtSpaces(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        QString line;
        for (const QString &word : paragraph.split(u' ')) {
            if (!line.isEmpty() && metrics.horizontalAdvance(line + u' ' + word) > width) {
                lines << line;
                line = word;
            } else {
                line = line.isEmpty() ? word : line + u' ' + word;
            }
        }
        lines << line;
    }
    return lines.join(u'\n');
}

} // namespace

void MessageBoxDialogs::messageDialog(const QString &text, MsgDlgType type, QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton, CloseProc closeProc,
                                      const QString &details)
{
    auto *box = new QMessageBox(iconOf(type), titleOf(type), text, buttons, m_window);
    box->setDefaultButton(defaultButton);
    box->setDetailedText(details);
    open(box, std::move(closeProc));
}

void MessageBoxDialogs::showMessage(const QString &text)
{
    auto *box =
        new QMessageBox(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok, m_window);
    open(box, {});
}

void MessageBoxDialogs::open(QMessageBox *box, CloseProc closeProc)
{
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Texts come from servers too: shown as written, never as markup, and wrapped to stay
    // inside the window.
    box->setTextFormat(Qt::PlainText);
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        // The box sizes its label for one line up to the screen's width and turns word wrap
        // off to measure it: the lines are broken here, at spaces, to the window's width.
        const int width = qMax(160, m_window->width() - 140);
        box->setText(brokenAtSpaces(box->text(), QFontMetrics(label->font()), width));
        label->setMaximumWidth(width);
    }
    // Closed by a button or by Escape, which picks the box's escape button (No, or OK).
    QObject::connect(box, &QMessageBox::finished, box, [box, closeProc = std::move(closeProc)] {
        if (closeProc)
            closeProc(box->standardButton(box->clickedButton()));
    });
    box->open();
}

} // namespace solbargo
