#pragma once

#include "app/pages/PageAnchors.h"
#include "basket/OrderHistory.h"

#include <QWidget>

#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QToolButton;

namespace solbargo {

// "Mes commandes": the orders sent from this computer for the account, newest first; a tap
// reopens one.
class HistoryPage final : public QWidget {
    Q_OBJECT

public:
    explicit HistoryPage(QWidget *parent = nullptr);

    void showOrders(const std::vector<PastOrder> &orders);

signals:
    void backRequested();
    void orderChosen(qint64 id);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Which edges each control keeps when the window grows.
    void anchorControls();
    QFrame *m_historyToolBar;
    QToolButton *m_historyBackButton;
    QLabel *m_historyTitleLabel;
    QListWidget *m_pastOrderList;
    QLabel *m_noOrderLabel;
    PageAnchors m_anchors{this};
};

} // namespace solbargo
