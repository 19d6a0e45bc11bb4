#include "SearchBox.h"

#include "Pictures.h"

namespace solbargo {

SearchBox::SearchBox(QWidget *parent) : QLineEdit(parent)
{
    addAction(sharedIcon(Picture::Search), QLineEdit::LeadingPosition);
    setClearButtonEnabled(true);
}

} // namespace solbargo
