#pragma once

#include <QObject>

namespace solbargo {

class AppState;
class CategoriesPage;
class HistoryPage;
class OrderPreviewPage;
class Shell;

// The orders that wait for the server, wired to the pages: the checkout's order kept when the
// server cannot be reached, their number on the categories page, what the buyer is told as
// they go, and a waiting order put back into the basket or given up from its preview.
class WaitingFlow final : public QObject {
    Q_OBJECT

public:
    struct Pages {
        CategoriesPage *categories;
        HistoryPage *history;
        OrderPreviewPage *preview;
    };

    WaitingFlow(Shell &shell, AppState &state, Pages pages, QObject *parent = nullptr);

signals:
    // A waiting order's lines went back into the basket; the basket is to be shown.
    void putBack();

private:
    void putBackIntoBasket(qint64 orderId);
    void cancel(qint64 orderId);
    void tellBeingSent();

    Shell &m_shell;
    AppState &m_state;
    Pages m_pages;
};

} // namespace solbargo
