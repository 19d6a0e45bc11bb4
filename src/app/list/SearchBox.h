#pragma once

#include <QLineEdit>

namespace solbargo {

// The search field that a list view shows above its items.
class SearchBox final : public QLineEdit {
    Q_OBJECT

public:
    explicit SearchBox(QWidget *parent = nullptr);
};

} // namespace solbargo
