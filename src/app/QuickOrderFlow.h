#pragma once

#include "app/Page.h"
#include "basket/QuickOrderReport.h"
#include "basket/QuickOrderRows.h"

#include <QFutureWatcher>
#include <QObject>

namespace solbargo {

class AppState;
class BasketPage;
class CategoriesPage;
class QuickOrderPage;
class Shell;

// The quick order page wired to its owners: opened from the categories page or the basket,
// its text or file read into lines, the lines checked against the catalogue, and the lines
// found put into the basket. Files are read on the pool, never on the window's thread.
class QuickOrderFlow final : public QObject {
    Q_OBJECT

public:
    struct Pages {
        CategoriesPage *categories;
        BasketPage *basket;
        QuickOrderPage *quickOrder;
    };

    QuickOrderFlow(Shell &shell, AppState &state, Pages pages, QObject *parent = nullptr);

signals:
    // The lines found went into the basket, that many.
    void linesAdded(int count);

private:
    void open(Page origin);
    void check(const QString &text);
    void chooseFile();
    void fileRead();
    void addLines();

    Shell &m_shell;
    AppState &m_state;
    Pages m_pages;
    Page m_origin = Page::Categories;
    QuickOrderReport m_report;
    QFutureWatcher<QuickOrderSource> m_fileReading;
    // Whose quick order the file being read is for: another account's, or none, drops it.
    QString m_fileAccount;
};

} // namespace solbargo
