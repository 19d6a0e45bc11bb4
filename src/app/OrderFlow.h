#pragma once

#include "app/Page.h"

#include <QDateTime>
#include <QObject>

namespace solbargo {

class AppState;
class BasketPage;
class CategoriesPage;
class HistoryPage;
class OrderPreviewPage;
class Shell;

// The pages of an order wired to their owners: the basket page to the basket and the
// addresses, "COMMANDER" to the basket's check and the checkout, the preview to the sending,
// "Mes commandes" to the history, the reorder and the export.
class OrderFlow final : public QObject {
    Q_OBJECT

public:
    struct Pages {
        CategoriesPage *categories;
        BasketPage *basket;
        HistoryPage *history;
        OrderPreviewPage *preview;
    };

    OrderFlow(Shell &shell, AppState &state, Pages pages, QObject *parent = nullptr);

    // The basket page, its prices checked again: from the basket button or its shortcut.
    void openBasket();

signals:
    // A line's quantity is to be changed on the detail page.
    void basketLineChosen(int index);

private:
    void orderAsked();
    void basketChecked(const QString &report, const QDateTime &keptListsAt, bool forOrder);
    void openHistory();
    void exportOrder(qint64 id);
    void exportPdf(const QString &path);
    void saveExported(const QString &path, const QByteArray &bytes);
    void wireBasket();
    void wireSending();
    void wireHistory();

    Shell &m_shell;
    AppState &m_state;
    Pages m_pages;
    // Where the preview goes back to: the basket, or the history for a past order.
    Page m_previewOrigin = Page::Basket;
};

} // namespace solbargo
