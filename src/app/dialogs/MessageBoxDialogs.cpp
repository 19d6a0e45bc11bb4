#include "MessageBoxDialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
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

} // namespace

void MessageBoxDialogs::messageDialog(const QString &text, MsgDlgType type,
                                      QMessageBox::StandardButtons buttons,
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
    auto *box = new QMessageBox(QMessageBox::NoIcon, QCoreApplication::applicationName(), text,
                                QMessageBox::Ok, m_window);
    open(box, {});
}

void MessageBoxDialogs::open(QMessageBox *box, CloseProc closeProc)
{
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Texts come from servers too: shown as written, never as markup, and wrapped to stay
    // inside the window.
    box->setTextFormat(Qt::PlainText);
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        label->setWordWrap(true);
        label->setMaximumWidth(qMax(160, m_window->width() - 140));
    }
    // Closed by a button or by Escape, which picks the box's escape button (No, or OK).
    QObject::connect(box, &QMessageBox::finished, box, [box, closeProc = std::move(closeProc)] {
        if (closeProc)
            closeProc(box->standardButton(box->clickedButton()));
    });
    box->open();
}

} // namespace solbargo
