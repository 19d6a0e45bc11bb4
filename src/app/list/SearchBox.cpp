/*
 * A line edit with a leading search icon, whose clear button waits for the first text change.
 */
#include "app/list/SearchBox.h"

#include "app/Pictures.h"

namespace solbargo {

SearchBox::SearchBox(QWidget *parent) : QLineEdit(parent)
{
    addAction(sharedIcon(Picture::Search), QLineEdit::LeadingPosition);
    showClearButtonOnceTyped(this);
}

void showClearButtonOnceTyped(QLineEdit *edit)
{
    // Fires once; with edit as context, the connection ends with it.
    QObject::connect(
        edit, &QLineEdit::textChanged, edit, [edit] { edit->setClearButtonEnabled(true); }, Qt::SingleShotConnection);
}

} // namespace solbargo
