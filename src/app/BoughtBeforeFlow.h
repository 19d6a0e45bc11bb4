#pragma once

#include "basket/BasketLine.h"

#include <QObject>

namespace solbargo {

class AppState;
class BoughtBeforePage;
class CategoriesPage;
class Shell;

// "Déjà commandés" wired to its owners: opened from the categories page with the account's
// articles ordered before (read from the history on this computer), and a tap on one looks
// the article up in the catalogue as it is today, to open it at today's price.
class BoughtBeforeFlow final : public QObject {
    Q_OBJECT

public:
    BoughtBeforeFlow(Shell &shell, AppState &state, CategoriesPage *categories, BoughtBeforePage *page,
                     QObject *parent = nullptr);

signals:
    // Today's article of the one chosen, to open on the detail page.
    void articleFound(const BasketLine &article);

private:
    Shell &m_shell;
    AppState &m_state;
    BoughtBeforePage *m_page;
    QString m_wanted;
};

} // namespace solbargo
