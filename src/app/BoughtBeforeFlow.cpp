/*
 * Shows the articles the account ordered before and turns a tap on one into today's article. The
 * tapped reference waits in m_wanted while AppState looks it up; the finished check then either
 * emits articleFound or explains why there is nothing to open.
 */
#include "app/BoughtBeforeFlow.h"

#include "app/AppState.h"
#include "app/Shell.h"
#include "app/pages/BoughtBeforePage.h"
#include "app/pages/CategoriesPage.h"
#include "basket/ArticleCheck.h"
#include "basket/ArticleToBasket.h"

namespace solbargo {

BoughtBeforeFlow::BoughtBeforeFlow(Shell &shell, AppState &state, CategoriesPage *categories, BoughtBeforePage *page,
                                   QObject *parent)
    : QObject(parent), m_shell(shell), m_state(state), m_page(page)
{
    m_shell.on(this, categories, &CategoriesPage::boughtBeforeRequested, [this] {
        m_page->showArticles(m_state.boughtBefore());
        m_shell.slideTo(Page::BoughtBefore);
    });
    // Cancels the lookup first, so that leaving the page doesn't end with an article opening.
    m_shell.on(this, m_page, &BoughtBeforePage::backRequested, [this] {
        m_state.articleLookup->cancel();
        m_page->setLooking(false);
        m_shell.slideTo(Page::Categories);
    });
    // One lookup at a time: a second tap would replace m_wanted while the first answer is still
    // due.
    m_shell.on(this, m_page, &BoughtBeforePage::articleChosen, [this](const QString &reference) {
        if (m_state.articleLookup->isRunning())
            return;
        m_wanted = reference;
        m_page->setLooking(true);
        m_state.lookUpArticle(reference);
    });
    m_shell.on(this, m_state.articleLookup, &ArticleCheck::finished, [this](const ArticleCheck::Found &found) {
        m_page->setLooking(false);
        if (const auto article = found.current.constFind(m_wanted); article != found.current.cend())
            return emit articleFound(basketLineOf(*article, std::nullopt));
        // A missing article is gone for certain only if every category was read; otherwise the
        // reading is blamed, not the article.
        m_shell.dialogs().tell(MessageKind::Information,
                               found.everyCategoryRead
                                   ? tr("L'article %1 n'est plus au catalogue.").arg(m_wanted)
                                   : tr("Le catalogue n'a pas pu être lu : réessayez quand le serveur "
                                        "répondra."));
    });
}

} // namespace solbargo
