#include "MessageBoxDialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>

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
                                      QMessageBox::StandardButton defaultButton, CloseProc closeProc)
{
    auto *box = new QMessageBox(iconOf(type), titleOf(type), text, buttons, m_window);
    box->setDefaultButton(defaultButton);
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
    // Closed by a button or by Escape, which picks the box's escape button (No, or OK).
    QObject::connect(box, &QMessageBox::finished, box, [box, closeProc = std::move(closeProc)] {
        if (closeProc)
            closeProc(box->standardButton(box->clickedButton()));
    });
    box->open();
}

} // namespace solbargo
