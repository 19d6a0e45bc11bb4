#pragma once

#include "app/pages/PageAnchors.h"

#include <QWidget>

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace solbargo {

class ActivityIndicator;
struct QuickOrderReport;

// "Commande rapide": references and quantities typed, pasted from a spreadsheet or read from
// a file, checked line by line against the catalogue; the lines found go into the basket
// together, and the others stay in the text with their reasons, for the buyer to mend.
class QuickOrderPage final : public QWidget {
    Q_OBJECT

public:
    explicit QuickOrderPage(QWidget *parent = nullptr);

    QString text() const;
    // A file's lines put in the text, in place of what was there.
    void setText(const QString &text);
    void setChecking(bool checking);
    // Each line's result; "Ajouter au panier" adds the lines found.
    void showReport(const QuickOrderReport &report);
    // After the lines found went into the basket: the text keeps the lines left to mend.
    void showAdded(const QuickOrderReport &report);
    // Empties the text and the results (sign-out).
    void forget();

signals:
    void backRequested();
    void checkRequested(const QString &text);
    void fileRequested();
    void addRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Ctrl+Tab out of the lines, where Tab types a tab.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Which edges each control keeps when the window grows.
    void anchorControls();
    void listResults(const QuickOrderReport &report, bool added);

    QFrame *m_quickOrderToolBar;
    QToolButton *m_quickOrderBackButton;
    QLabel *m_quickOrderTitleLabel;
    QLabel *m_quickOrderHintLabel;
    QPlainTextEdit *m_quickOrderEdit;
    QPushButton *m_openFileButton;
    QPushButton *m_checkLinesButton;
    QLabel *m_quickOrderSummaryLabel;
    QListWidget *m_quickOrderResultList;
    ActivityIndicator *m_quickOrderBusyIndicator;
    QPushButton *m_addLinesButton;
    PageAnchors m_anchors{this};
};

} // namespace solbargo
