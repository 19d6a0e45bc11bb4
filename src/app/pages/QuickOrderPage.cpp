/*
 * Lets a buyer edit order lines as text, shows the outcome of checking them and offers to add
 * those found to the basket. The page does none of the checking, file reading or adding itself: it
 * emits a signal for each, and its owner answers through the public methods. A check runs from
 * checkRequested through setChecking(true) to showReport(), and an addition from addRequested to
 * showAdded(). setChecking(false) is needed as well, because showing a report neither frees the
 * check and file buttons nor hides the indicator.
 */
#include "app/pages/QuickOrderPage.h"

#include "app/Colours.h"
#include "app/ShownTexts.h"
#include "app/pages/PageBuilding.h"
#include "app/widgets/ActivityIndicator.h"
#include "basket/ArticleToBasket.h"
#include "basket/QuickOrderReport.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace solbargo {

using namespace building;
using Verdict = QuickOrderResult::Verdict;

namespace {

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *button = named(new QPushButton(text, parent), name, geometry);
    setTextLook(button, {.pixelSize = 12, .bold = true, .colour = colour::Chartreuse});
    return button;
}

// Forms the text of one list entry. A found line takes two rows, the reference and quantity above
// the designation, price and stock; a merged line takes one; a line to mend shows what was written
// above the reason.
QString resultText(const QuickOrderResult &result, const QuickOrderReport &report, bool added)
{
    const QString where = QuickOrderPage::tr("Ligne %1 · ").arg(result.line.line);
    const Article &article = result.listed.article;
    switch (result.verdict) {
    case Verdict::Found: {
        QString text = where + article.reference + QStringLiteral(" × %1").arg(result.quantity);
        if (added)
            text += QuickOrderPage::tr(" · ajouté au panier");
        text += u'\n' + article.designation + QStringLiteral(" · ") + shownUnitPrice(article.unitPrice)
                + QStringLiteral(" · ") + shownStock(article.stockText);
        // A basket line is made just to ask it whether the quantity goes beyond the stock, so the
        // page applies the basket's rule and has none of its own.
        BasketLine line = basketLineOf(article);
        line.quantity = result.quantity;
        if (line.beyondStock())
            text += QuickOrderPage::tr(" · au-delà du stock");
        return text;
    }
    // mergedInto is an index into report.results, not a line number, and must be valid for this
    // verdict. The number shown is read from the result it points to.
    case Verdict::Merged:
        return where + article.reference
               + QuickOrderPage::tr(" × %1 : ajouté à la ligne %2")
                     .arg(result.quantity)
                     .arg(report.results[std::size_t(result.mergedInto)].line.line);
    case Verdict::Unknown:
    case Verdict::Refused: return where + result.line.written.trimmed() + u'\n' + result.reason;
    }
    return {};
}

} // namespace

QuickOrderPage::QuickOrderPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("quickOrderPage"));
    m_quickOrderToolBar = makeToolBar(this, "quickOrderToolBar", {0, 0, 380, 40});
    m_quickOrderTitleLabel = makeLabel(m_quickOrderToolBar, "quickOrderTitleLabel", tr("Commande rapide"),
                                       {0, 0, 380, 40}, Qt::AlignCenter, {.pixelSize = 20, .bold = true});
    // Made after the title, which covers the whole bar: the later sibling lies on top, so the
    // button is drawn and clicked over the label.
    m_quickOrderBackButton =
        makeToolButton(m_quickOrderToolBar, "quickOrderBackButton", Picture::Clear, {0, 0, 40, 40});
    m_quickOrderBackButton->setAccessibleName(tr("Retour"));
    connect(m_quickOrderBackButton, &QToolButton::clicked, this, &QuickOrderPage::backRequested);

    m_quickOrderHintLabel =
        makeLabel(this, "quickOrderHintLabel",
                  tr("Une référence et une quantité par ligne, tapées ou copiées "
                     "d'un tableur (tabulation, « ; », « , » ou espaces)."),
                  {8, 44, 364, 36}, Qt::AlignLeft | Qt::AlignVCenter, {.pixelSize = 12, .colour = colour::Aqua});
    m_quickOrderHintLabel->setWordWrap(true);
    m_quickOrderEdit = named(new QPlainTextEdit(this), "quickOrderEdit", {8, 82, 364, 170});
    m_quickOrderEdit->setPlaceholderText(QStringLiteral("CAB0200\t3\nCAB0210\t10"));
    // Tab has to type a tab here, as it may separate a reference from its quantity. eventFilter()
    // gives the keyboard its way out.
    m_quickOrderEdit->setTabChangesFocus(false);
    m_quickOrderEdit->setAccessibleName(tr("Lignes à commander"));
    m_quickOrderEdit->setAccessibleDescription(tr("Ctrl+Tab passe au bouton suivant"));
    m_quickOrderEdit->installEventFilter(this);
    setTextLook(m_quickOrderEdit, {.pixelSize = 13});

    m_openFileButton = makeButton(this, "openFileButton", tr("Ouvrir un fichier…"), {8, 258, 176, 32});
    connect(m_openFileButton, &QPushButton::clicked, this, &QuickOrderPage::fileRequested);
    m_checkLinesButton = makeButton(this, "checkLinesButton", tr("Vérifier"), {196, 258, 176, 32});
    // The text is read at the click, so the check gets the lines as they stand then.
    connect(m_checkLinesButton, &QPushButton::clicked, this,
            [this] { emit checkRequested(m_quickOrderEdit->toPlainText()); });

    m_quickOrderSummaryLabel =
        makeLabel(this, "quickOrderSummaryLabel", QString(), {8, 294, 364, 36}, Qt::AlignLeft | Qt::AlignVCenter,
                  {.pixelSize = 13, .bold = true, .colour = colour::Antiquewhite});
    m_quickOrderSummaryLabel->setWordWrap(true);
    m_quickOrderResultList = named(new QListWidget(this), "quickOrderResultList", {0, 332, 380, 256});
    m_quickOrderResultList->setWordWrap(true);
    m_quickOrderResultList->setAccessibleName(tr("Lignes vérifiées"));
    m_quickOrderResultList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_quickOrderResultList->setResizeMode(QListView::Adjust);
    setTextLook(m_quickOrderResultList, {.pixelSize = 12});
    // A child of the list, so its coordinates count from the list's corner: 119 + 142 / 2 = 190,
    // the middle of a list 380 wide.
    m_quickOrderBusyIndicator =
        named(new ActivityIndicator(m_quickOrderResultList), "quickOrderBusyIndicator", {119, 60, 142, 100});
    m_quickOrderBusyIndicator->hide();

    m_addLinesButton = makeButton(this, "addLinesButton", tr("Ajouter au panier"), {100, 596, 180, 36});
    m_addLinesButton->setEnabled(false);
    connect(m_addLinesButton, &QPushButton::clicked, this, &QuickOrderPage::addRequested);
    // Comes last, since each anchor records the geometry its control has at that moment.
    anchorControls();
}

void QuickOrderPage::anchorControls()
{
    using A = PageAnchors::Across;
    using D = PageAnchors::Down;
    // The result list takes the room; the last button stays at the bottom.
    m_anchors.add(m_quickOrderToolBar, A::Stretch);
    // Added after its bar, because place() goes through the anchors in order and measures growth
    // on the parent's current size. On a page 500 wide the bar is set to 500 first, then the title
    // finds it 120 wider and grows from 380 to 500.
    m_anchors.add(m_quickOrderTitleLabel, A::Stretch);
    m_anchors.add(m_quickOrderHintLabel, A::Stretch);
    m_anchors.add(m_quickOrderEdit, A::Stretch);
    // On a page 500 wide this button moves from x = 196 to 316 and keeps its width. The file
    // button and the back button have no anchor, as they stay where they were built.
    m_anchors.add(m_checkLinesButton, A::Right);
    m_anchors.add(m_quickOrderSummaryLabel, A::Stretch);
    m_anchors.add(m_quickOrderResultList, A::Stretch, D::Stretch);
    // Follows the list, its parent. In a list 500 wide it moves by half of the 120 gained, from x
    // = 119 to 179, and its middle is at 250.
    m_anchors.add(m_quickOrderBusyIndicator, A::Centre, D::Centre);
    m_anchors.add(m_addLinesButton, A::Centre, D::Bottom);
}

void QuickOrderPage::resizeEvent(QResizeEvent *)
{
    // Each placing starts from the built geometry, not from the last one, so repeated resizing
    // adds up no rounding errors.
    m_anchors.place();
}

// Sees the keys of the text field before the field does. Returning false lets the field handle the
// event as usual, a plain Tab included; returning true keeps the key from it.
bool QuickOrderPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_quickOrderEdit || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!(key->modifiers() & Qt::ControlModifier) || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
        return false;
    // Backward movement can arrive as Backtab or as Tab with Shift held, and both must give false
    // here. Only Ctrl+Tab without Shift moves forward.
    focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    return true;
}

QString QuickOrderPage::text() const
{
    return m_quickOrderEdit->toPlainText();
}

void QuickOrderPage::setText(const QString &text)
{
    m_quickOrderEdit->setPlainText(text);
}

// Starting a check drops the previous results and blocks adding. Ending one leaves the add button
// and the list alone, so setChecking(false) may come before or after showReport().
void QuickOrderPage::setChecking(bool checking)
{
    m_quickOrderBusyIndicator->setVisible(checking);
    m_checkLinesButton->setEnabled(!checking);
    m_openFileButton->setEnabled(!checking);
    if (checking) {
        m_addLinesButton->setEnabled(false);
        m_quickOrderResultList->clear();
        m_quickOrderSummaryLabel->setText(tr("Vérification des lignes auprès du catalogue…"));
    }
}

void QuickOrderPage::showReport(const QuickOrderReport &report)
{
    listResults(report, false);
    // Merged lines are in neither count, since their quantity belongs to another line. One found,
    // one merged and one unknown line read as 1 to add and 1 to mend, though the list shows three
    // entries.
    const int found = report.count(Verdict::Found);
    const int toMend = report.count(Verdict::Unknown) + report.count(Verdict::Refused);
    QString summary = tr("%1 article(s) à ajouter · %2 ligne(s) à corriger").arg(found).arg(toMend);
    // The date of a saved catalogue goes before the note on an unread category. That note appears
    // only beside unknown lines, which the unread category might explain.
    if (report.oldestSavedList.isValid())
        summary += tr(" · hors connexion, catalogue du ") + report.oldestSavedList.toString(tr("dd/MM/yyyy 'à' HH:mm"));
    else if (!report.everyCategoryRead && report.count(Verdict::Unknown) > 0)
        summary += tr(" · une catégorie n'a pas pu être lue : réessayez plus tard");
    m_quickOrderSummaryLabel->setText(summary);
    m_addLinesButton->setEnabled(found > 0);
}

void QuickOrderPage::showAdded(const QuickOrderReport &report)
{
    listResults(report, true);
    // The text now holds just the lines to mend, while the list above keeps the line numbers of
    // the text that was checked.
    m_quickOrderEdit->setPlainText(report.linesToMend());
    const int toMend = report.count(Verdict::Unknown) + report.count(Verdict::Refused);
    // The count is passed to tr() as its last argument, which fills %n and lets a translation
    // choose singular or plural.
    m_quickOrderSummaryLabel->setText(
        toMend == 0 ? tr("Toutes les lignes sont dans le panier.")
                    : tr("Articles ajoutés au panier. Corrigez les %n ligne(s) restée(s), puis vérifiez à nouveau.",
                         nullptr, toMend));
    // The same report must not be added twice: the button comes back with the next report that has
    // a line found.
    m_addLinesButton->setEnabled(false);
}

void QuickOrderPage::forget()
{
    m_quickOrderEdit->clear();
    m_quickOrderResultList->clear();
    m_quickOrderSummaryLabel->clear();
    m_addLinesButton->setEnabled(false);
}

// Lists the report afresh. Every item is created with the list as its parent, which appends it and
// gives the list its ownership, so clear() also deletes the items of the report before.
void QuickOrderPage::listResults(const QuickOrderReport &report, bool added)
{
    m_quickOrderResultList->clear();
    for (const QuickOrderResult &result : report.results) {
        auto *item = new QListWidgetItem(resultText(result, report, added), m_quickOrderResultList);
        // A merged line has the colour of a found one, as its quantity goes into the basket with
        // the line it joined.
        const bool goes = result.verdict == Verdict::Found || result.verdict == Verdict::Merged;
        item->setForeground(QColor::fromRgba(goes ? colour::Yellow : colour::Orange));
    }
}

} // namespace solbargo
