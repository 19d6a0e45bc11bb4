#include "SearchBox.h"

#include "Pictures.h"

namespace solbargo {

SearchBox::SearchBox(QWidget *parent) : QLineEdit(parent)
{
    addAction(sharedIcon(Picture::Search), QLineEdit::LeadingPosition);
    showClearButtonOnceTyped(this);
}

void showClearButtonOnceTyped(QLineEdit *edit)
{
    QObject::connect(
        edit, &QLineEdit::textChanged, edit, [edit] { edit->setClearButtonEnabled(true); }, Qt::SingleShotConnection);
}

} // namespace solbargo
