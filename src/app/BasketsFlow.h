#pragma once

#include "basket/AccountBaskets.h"

#include <QObject>

#include <functional>

namespace solbargo {

class AppState;
class BasketPage;
class OrderPreviewPage;
class Shell;

// The choice among an account's baskets wired to its owner: the basket page's title offers the
// baskets; making, renaming and deleting one asks the buyer first, and a name that will not
// do is said and asked again with what was typed. Ordering a past order again asks which
// basket to fill when there are several.
class BasketsFlow final : public QObject {
    Q_OBJECT

public:
    struct Pages {
        BasketPage *basket;
        OrderPreviewPage *preview;
    };

    BasketsFlow(Shell &shell, AppState &state, Pages pages, QObject *parent = nullptr);

private:
    void askName(const QString &question, const QString &text, AccountBaskets::NameFor use,
                 std::function<void(const QString &name)> then);
    void deleteCurrent();
    void reorder(qint64 orderId);
    // Another basket shown, at the prices the catalogue has now.
    void shown(bool changed);
    // True, said, while an order is checked or sent from the basket shown.
    bool refusedWhileBusy();

    Shell &m_shell;
    AppState &m_state;
};

} // namespace solbargo
