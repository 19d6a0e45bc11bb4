#pragma once

#include <QLineEdit>

namespace solbargo {

// Gives `edit` its clear button from the first text typed or set. The button shows only over
// some text, and asking the style for its icon reads the desktop's icon themes: that is left
// out of the start of the application.
void showClearButtonOnceTyped(QLineEdit *edit);

// The search field that a list view shows above its items.
class SearchBox final : public QLineEdit {
    Q_OBJECT

public:
    explicit SearchBox(QWidget *parent = nullptr);
};

} // namespace solbargo
