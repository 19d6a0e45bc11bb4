#pragma once

#include "app/pages/PageAnchors.h"
#include "basket/OrderHistory.h"

#include <QWidget>

#include <vector>

class QFrame;
class QLabel;
class QToolButton;

namespace solbargo {

class ActivityIndicator;
class ItemListView;

// "Déjà commandés": every article of the account's past orders, the most recently ordered
// first, with the last quantity, unit price and date; the list's search finds among them, and
// a tap asks for the article as it is today, to add it.
class BoughtBeforePage final : public QWidget {
    Q_OBJECT

public:
    explicit BoughtBeforePage(QWidget *parent = nullptr);

    void showArticles(std::vector<BoughtArticle> articles);
    // Turns its indicator while today's article is looked for.
    void setLooking(bool looking);

signals:
    void backRequested();
    void articleChosen(const QString &reference);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Which edges each control keeps when the window grows.
    void anchorControls();
    QFrame *m_boughtToolBar;
    QToolButton *m_boughtBackButton;
    QLabel *m_boughtTitleLabel;
    ItemListView *m_boughtList;
    QLabel *m_nothingBoughtLabel;
    ActivityIndicator *m_lookingIndicator;
    std::vector<BoughtArticle> m_articles;
    PageAnchors m_anchors{this};
};

} // namespace solbargo
