// The article detail page, the basket and the delivery addresses, driven as a user does
// against the real demo server.

#include "DemoWindow.h"
#include "app/list/ItemListView.h"
#include "app/pages/ItemLayouts.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/NoteLabel.h"
#include "app/widgets/PictureButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextDocumentFragment>

using namespace solbargo;

namespace {

// The line total a person would work out from the unit price text and the quantity.
QString expectedTotal(const QString &unitPriceText, int quantity)
{
    QString amount = unitPriceText;
    amount.remove(QStringLiteral("P.U: ")).remove(QStringLiteral(" €")).replace(QLatin1Char(','), QLatin1Char('.'));
    const QString total =
        QString::number(amount.toDouble() * quantity, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    return QStringLiteral("HT: ") + total + QStringLiteral(" €");
}

// Holds copies of what a basket line shows, for comparing a line before and after a change. The
// stock is not among them; tests that need it read it from the article list or the detail page.
struct LineTexts {
    QString reference, designation, unitPrice, quantity, total;
};

LineTexts textsOf(ListItem item)
{
    // Keep this order in step with the fields of LineTexts: they are filled by position, and since
    // all are strings the compiler would not notice a swap.
    return {item.text(BasketPart::Reference), item.text(BasketPart::Designation), item.text(BasketPart::UnitPrice),
            item.text(BasketPart::QuantityText), item.text(BasketPart::LineTotal)};
}

// What a rich-text tooltip reads.
QString plainText(const QString &toolTip)
{
    // Parsing drops the tags and restores escaped characters, so the result can be compared
    // directly with the plain text of an address entry.
    return QTextDocumentFragment::fromHtml(toolTip).toPlainText();
}

} // namespace

// The basket is kept per account and outlives the window, so tests that sign in with the same
// login depend on starting without lines saved by an earlier one.
class BasketPageTest : public DemoFixture {
    Q_OBJECT

private slots:
    void sameArticleTwiceAddsToItsLine();
    void addingSaysSoAndTheBasketButtonCountsTheLines();
    void quantityBeyondTheStockIsAllowedAndSaid();
    void aQuantityTypedIsNeverTurnedIntoAnotherNumber();
    void basketComesBackAfterARestart();
    void quantityChangedFromTheBasketKeepsTheLine();
    void backButtonReturnsWhereTheDetailPageCameFrom();
    void deleteOneOfThreeThenTheLast();
    void emptyTheBasket();
    void addressRowHiddenWithoutAddresses_data();
    void addressRowHiddenWithoutAddresses();
    void addressesOfferedInServerOrder();
    void choosingAnAddressAndClearingIt();
    void aSingleAddressIsChosenAtOnce();

private:
    ItemListView *basket() { return m_window->basketList(); }
    // Widgets are found by object name at run time. Renaming one in the application still compiles
    // and shows up only when a test runs.
    QString text(const char *label) { return m_window->find<QLabel>(label)->text(); }
    QComboBox *addresses() { return m_window->find<QComboBox>("deliveryAddressCombo"); }
    // Signs in as a customer and shows the network cables.
    void signInAndBrowse(const char *login, const char *password);
    QStringList firstReferences(int count) { return m_window->shownReferences().mid(0, count); }
};

void BasketPageTest::signInAndBrowse(const char *login, const char *password)
{
    m_window->signIn(QLatin1String(login), QLatin1String(password));
    // There is no wait here: the categories page has to be showing by the time signIn() returns.
    QCOMPARE(m_window->page(), Page::Categories);
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
}

void BasketPageTest::sameArticleTwiceAddsToItsLine()
{
    signInAndBrowse("rbs-achats", "Fibre2024");
    const QString reference = firstReferences(1).value(0);
    // The texts are read before the article is opened, so the detail page and the basket are both
    // measured against what the list showed.
    const ListItem article = m_window->articleList()->items().item(m_window->indexOf(reference));
    const QString designation = article.text(ArticlePart::Designation);
    const QString price = article.text(ArticlePart::UnitPrice);
    const QString stock = article.text(ArticlePart::Stock);

    QVERIFY(m_window->addToBasket(reference, 3));
    // The detail page showed the article as the list holds it.
    QCOMPARE(text("referenceLabel"), reference);
    QCOMPARE(text("designationLabel"), designation);
    QCOMPARE(text("stockLabel"), stock);
    QCOMPARE(text("unitPriceLabel"), price);
    QVERIFY(m_window->addToBasket(reference, 1));

    m_window->openBasket();
    QCOMPARE(m_window->page(), Page::Basket);
    // The label counts lines, not pieces: adding 3 and then 1 of the same article gives four
    // pieces on one line.
    QCOMPARE(text("basketCountLabel"), QStringLiteral("1 Item(s) dans le panier"));
    QCOMPARE(basket()->items().count(), 1);
    ListItem line = basket()->items().item(0);
    const LineTexts texts = textsOf(line);
    QCOMPARE(texts.reference, reference);
    QCOMPARE(texts.designation, designation);
    QCOMPARE(texts.unitPrice, price);
    QCOMPARE(texts.quantity, QStringLiteral("Qté: 4"));
    // The line total must follow the merged quantity of 4 and not the 3 or the 1 of a single add.
    QCOMPARE(texts.total, expectedTotal(price, 4));
    // These compare addresses: the line must point to the shared picture itself, so an identical
    // copy would not pass.
    QCOMPARE(line.picture(BasketPart::Delete), &sharedPicture(Picture::DeleteBin));
    QCOMPARE(line.picture(BasketPart::Quantity), &sharedPicture(Picture::Basket));
    // The basket's total, by the same amount rules.
    QCOMPARE(text("basketTotalLabel"),
             expectedTotal(price, 4).replace(QStringLiteral("HT: "), QStringLiteral("Total HT: ")));
}

void BasketPageTest::addingSaysSoAndTheBasketButtonCountsTheLines()
{
    signInAndBrowse("rbs-achats", "Fibre2024");
    auto *basketButton = m_window->find<PictureButton>("basketButton");
    auto *note = m_window->find<NoteLabel>("noteLabel");
    // The starting state is checked first, otherwise a badge or a note left over from before could
    // pass for the effect of an add.
    QCOMPARE(basketButton->badge(), 0);
    QVERIFY(note->isHidden());

    const QStringList references = firstReferences(2);
    // The expected badge is 1, 1, 2: the repeated article joins its line and leaves the count
    // alone, and only the second article raises it. Counting pieces would give 2, 4, 6.
    const struct {
        QString reference;
        int lines;
    } adds[] = {{references[0], 1}, {references[0], 1}, {references[1], 2}};
    for (const auto &add : adds) {
        QVERIFY(m_window->addToBasket(add.reference, 2));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Ajouté au panier"));
        QCOMPARE(basketButton->badge(), add.lines);
    }
    // The note goes by itself.
    QTRY_VERIFY_WITH_TIMEOUT(note->isHidden(), NoteLabel::ShownMs * 3);

    m_window->openBasket();
    m_window->tap("emptyBasketButton");
    m_window->dialogs().answer(QMessageBox::Yes);
    // Emptying the basket must reach the button's badge as well as the list.
    QCOMPARE(basketButton->badge(), 0);
}

void BasketPageTest::quantityBeyondTheStockIsAllowedAndSaid()
{
    signInAndBrowse("rbs-achats", "Fibre2024");
    // CAB0210 has 31 in stock.
    m_window->tapArticle(m_window->indexOf(QStringLiteral("CAB0210")), tapAt::ArticleBasket);
    auto *quantity = m_window->find<QSpinBox>("quantitySpinBox");
    // 31 and 32 are the two sides of the limit: a quantity equal to the stock brings no remark,
    // and one more does.
    quantity->setValue(31);
    QCOMPARE(text("stockLabel"), QStringLiteral("Stock: 31"));
    quantity->setValue(32);
    QCOMPARE(text("stockLabel"), QStringLiteral("Stock: 31 — commande au-delà du stock"));
    // The warning does not block the add; the order beyond the stock goes through with its full
    // quantity of 32.
    m_window->tap("addToBasketButton");
    QVERIFY(m_window->settle());
    m_window->openBasket();
    // The basket line carries a notice of its own, so the user still sees it after leaving the
    // detail page.
    QCOMPARE(basket()->items().item(0).text(BasketPart::BeyondStock), QStringLiteral("Au-delà du stock"));
    QCOMPARE(textsOf(basket()->items().item(0)).quantity, QStringLiteral("Qté: 32"));
}

// "2,5" is not 25, "0" and "-1" are not 1, eleven nines are not 9999: what is typed stays as
// typed, refused with its reason, and nothing is added until it is a quantity. Return adds,
// as the button does.
void BasketPageTest::aQuantityTypedIsNeverTurnedIntoAnotherNumber()
{
    signInAndBrowse("rbs-achats", "Fibre2024");
    m_window->tapArticle(m_window->indexOf(QStringLiteral("CAB0210")), tapAt::ArticleBasket);
    QCOMPARE(m_window->page(), Page::ArticleDetail);
    auto *quantity = m_window->find<QSpinBox>("quantitySpinBox");
    auto *refused = m_window->find<QLabel>("quantityRefusedLabel");
    auto *add = m_window->find<QPushButton>("addToBasketButton");
    const QString rule = QStringLiteral("Quantité : un nombre entier de 1 à 9999");
    // The cases cover a fraction with either separator, values below 1, one too large for an int,
    // 10000 as the first value above the range, an empty field and a word.
    for (const char *typed : {"2,5", "0", "-1", "99999999999", "10000", "", "deux", "2.5"}) {
        // Empties the editor inside the spin box, so that the new text does not join on to the one
        // from the previous round.
        quantity->findChild<QLineEdit *>()->clear();
        typeInto(quantity, QString::fromLatin1(typed));
        QCOMPARE(quantity->text(), QString::fromLatin1(typed));
        // The typed text is passed as the failure message, which tells which round of the loop
        // went wrong.
        QVERIFY2(refused->isVisible(), typed);
        QCOMPARE(refused->text(), rule);
        QVERIFY2(!add->isEnabled(), typed);
        // Neither the focus leaving nor Return changes it or adds anything.
        quantity->clearFocus();
        QCOMPARE(quantity->text(), QString::fromLatin1(typed));
        quantity->setFocus();
        QTest::keyClick(quantity, Qt::Key_Return);
        // A successful add leaves the detail page, so still being on it shows that Return was
        // refused.
        QCOMPARE(m_window->page(), Page::ArticleDetail);
    }
    quantity->findChild<QLineEdit *>()->clear();
    // A valid number after all the refusals must lift them: the message goes and the button works
    // again.
    typeInto(quantity, QStringLiteral("25"));
    QVERIFY(!refused->isVisible());
    QVERIFY(add->isEnabled());
    QTest::keyClick(quantity, Qt::Key_Return);
    QVERIFY(m_window->settle());
    QCOMPARE(m_window->page(), Page::ArticleList);
    m_window->openBasket();
    // Exactly one line, with 25 pieces, proves that none of the eight refused texts added anything
    // along the way.
    QCOMPARE(basket()->items().count(), 1);
    QCOMPARE(textsOf(basket()->items().item(0)).quantity, QStringLiteral("Qté: 25"));
}

// Nothing is saved on the way out: what a change wrote is what a crash leaves.
void BasketPageTest::basketComesBackAfterARestart()
{
    signInAndBrowse("riviera", "Soleil06");
    const QStringList references = firstReferences(2);
    QVERIFY(m_window->addToBasket(references[0], 3));
    QVERIFY(m_window->addToBasket(references[1], 1));
    m_window->openBasket();
    // Besides the lines, the order reference and the chosen address are filled in, since both have
    // to come back too.
    typeInto(m_window->find("orderReferenceEdit"), QStringLiteral("Chantier Mimosas"));
    addresses()->setCurrentIndex(1);
    const QString address = addresses()->currentText();
    // Destroying the window stands for the end of the program. Widget pointers taken from it are
    // invalid afterwards, but basket() and addresses() look theirs up at each call and so follow
    // the next window.
    m_window.reset();

    // Another account has its own basket.
    openWindow();
    m_window->signIn(QStringLiteral("dupont"), QStringLiteral("Volt-42"));
    m_window->openBasket();
    // The lines just saved for the first account must not show up for this one.
    QCOMPARE(basket()->items().count(), 0);
    m_window.reset();

    openWindow();
    m_window->signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    m_window->openBasket();
    // The second sign-in to the first account, after another one was used in between, finds its
    // lines in their order and with their quantities.
    QCOMPARE(basket()->items().count(), 2);
    QCOMPARE(textsOf(basket()->items().item(0)).reference, references[0]);
    QCOMPARE(textsOf(basket()->items().item(0)).quantity, QStringLiteral("Qté: 3"));
    QCOMPARE(m_window->find<QLineEdit>("orderReferenceEdit")->text(), QStringLiteral("Chantier Mimosas"));
    QCOMPARE(addresses()->currentText(), address);
}

void BasketPageTest::quantityChangedFromTheBasketKeepsTheLine()
{
    signInAndBrowse("rbs-achats", "Fibre2024");
    const QStringList references = firstReferences(3);
    // Read from the list's second row, because LineTexts has no stock. It relies on that row being
    // the article in references[1].
    const QString stock = m_window->articleList()->items().item(1).text(ArticlePart::Stock);
    for (const QString &reference : references)
        QVERIFY(m_window->addToBasket(reference, 2));
    m_window->openBasket();
    const LineTexts before[] = {textsOf(basket()->items().item(0)), textsOf(basket()->items().item(1)),
                                textsOf(basket()->items().item(2))};

    m_window->tapItem(basket(), 1, tapAt::BasketQuantity);
    QCOMPARE(m_window->page(), Page::ArticleDetail);
    // The detail page opens with the quantity of the tapped line, not with a fresh value.
    QCOMPARE(m_window->find<QSpinBox>("quantitySpinBox")->value(), 2);
    QCOMPARE(text("referenceLabel"), before[1].reference);
    QCOMPARE(text("unitPriceLabel"), before[1].unitPrice);
    QCOMPARE(text("stockLabel"), stock);
    QCOMPARE(m_window->find<QPushButton>("addToBasketButton")->text(), QStringLiteral("AJOUTER AU PANIER"));

    // Confirming sets the quantity and does not add to it. Unlike an add from the list, which
    // would make 2 + 7 = 9, a line opened from the basket ends at 7.
    m_window->find<QSpinBox>("quantitySpinBox")->setValue(7);
    m_window->tap("addToBasketButton");
    // The button leads back to the page the detail was opened from, here the basket; an add from
    // the list ends on the list.
    QCOMPARE(m_window->page(), Page::Basket);
    QCOMPARE(basket()->items().count(), 3);
    const LineTexts changed = textsOf(basket()->items().item(1));
    QCOMPARE(changed.reference, before[1].reference);
    QCOMPARE(changed.designation, before[1].designation);
    QCOMPARE(changed.unitPrice, before[1].unitPrice);
    QCOMPARE(changed.quantity, QStringLiteral("Qté: 7"));
    QCOMPARE(changed.total, expectedTotal(before[1].unitPrice, 7));
    // The lines above and below the changed one must keep both quantity and total.
    for (int i : {0, 2}) {
        QCOMPARE(textsOf(basket()->items().item(i)).quantity, before[i].quantity);
        QCOMPARE(textsOf(basket()->items().item(i)).total, before[i].total);
    }
}

void BasketPageTest::backButtonReturnsWhereTheDetailPageCameFrom()
{
    signInAndBrowse("rbs-achats", "Fibre2024");
    const QString reference = firstReferences(1).value(0);
    QVERIFY(m_window->addToBasket(reference, 4));
    // The same widget shows the photo at each visit, so one pointer serves for the whole test.
    auto *photo = m_window->find<ImageView>("articlePhoto");

    // Opened from the list: back to the list, nothing added.
    m_window->tapArticle(m_window->indexOf(reference), tapAt::ArticleBasket);
    QCOMPARE(m_window->page(), Page::ArticleDetail);
    // The photo may come in after the page is shown, so the check is repeated until it is there.
    QTRY_VERIFY(!photo->picture().isNull());
    m_window->tap("detailBackButton");
    QVERIFY(m_window->settle());
    QCOMPARE(m_window->page(), Page::ArticleList);
    // Leaving the page clears the photo, so the next article cannot appear with the picture of
    // this one.
    QVERIFY(photo->picture().isNull());

    // Opened from the basket: back to the basket, the line as it was.
    m_window->openBasket();
    m_window->tapItem(basket(), 0, tapAt::BasketQuantity);
    QCOMPARE(m_window->page(), Page::ArticleDetail);
    // Changed but not confirmed: going back must discard the 9 and leave the line at 4.
    m_window->find<QSpinBox>("quantitySpinBox")->setValue(9);
    m_window->tap("detailBackButton");
    QCOMPARE(m_window->page(), Page::Basket);
    QCOMPARE(basket()->items().count(), 1);
    QCOMPARE(textsOf(basket()->items().item(0)).quantity, QStringLiteral("Qté: 4"));
    QVERIFY(photo->picture().isNull());
}

void BasketPageTest::deleteOneOfThreeThenTheLast()
{
    signInAndBrowse("rbs-achats", "Fibre2024");
    const QStringList references = firstReferences(3);
    for (const QString &reference : references)
        QVERIFY(m_window->addToBasket(reference, 1));
    m_window->openBasket();
    QCOMPARE(text("basketCountLabel"), QStringLiteral("3 Item(s) dans le panier"));

    ScriptedDialogs &dialogs = m_window->dialogs();
    m_window->tapItem(basket(), 1, tapAt::BasketDelete);
    // The tap returns with the question still open, recorded in shown. Nothing is deleted until
    // answer() delivers the reply.
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("Supprimer ITEM sélectionné ?"));
    QCOMPARE(dialogs.shown[0].kind, MessageKind::Question);
    dialogs.answer(QMessageBox::No);
    // After No the line is still in its place, so the next tap can use the same row number.
    QCOMPARE(basket()->items().count(), 3);

    m_window->tapItem(basket(), 1, tapAt::BasketDelete);
    dialogs.answer(QMessageBox::Yes);
    QCOMPARE(basket()->items().count(), 2);
    // What remains is the first and the third article, in order, so the middle row was the one
    // deleted.
    QCOMPARE(textsOf(basket()->items().item(0)).reference, references[0]);
    QCOMPARE(textsOf(basket()->items().item(1)).reference, references[2]);
    QCOMPARE(text("basketCountLabel"), QStringLiteral("2 Item(s) dans le panier"));

    // The list closes up after each deletion, so tapping row 0 twice removes both remaining lines.
    for (int left = 2; left > 0; --left) {
        m_window->tapItem(basket(), 0, tapAt::BasketDelete);
        dialogs.answer(QMessageBox::Yes);
    }
    QCOMPARE(basket()->items().count(), 0);
    QCOMPARE(text("basketCountLabel"), QStringLiteral("Panier vide"));
    // Nothing may be left open: each question has been answered, and deleting the last line brings
    // no further one.
    QVERIFY(dialogs.shown.isEmpty());
}

void BasketPageTest::emptyTheBasket()
{
    // The account must have at least two addresses, because the test selects the second.
    signInAndBrowse("riviera", "Soleil06");
    for (const QString &reference : firstReferences(2))
        QVERIFY(m_window->addToBasket(reference, 5));
    m_window->openBasket();
    typeInto(m_window->find("orderReferenceEdit"), QStringLiteral("CHANTIER-42"));
    addresses()->setCurrentIndex(1);
    const QString address = addresses()->currentText();

    ScriptedDialogs &dialogs = m_window->dialogs();
    m_window->tap("emptyBasketButton");
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("Supprimer le panier ?"));
    QCOMPARE(dialogs.shown[0].kind, MessageKind::Question);
    dialogs.answer(QMessageBox::No);
    // No keeps both lines; the same button is then pressed again to give the other answer.
    QCOMPARE(basket()->items().count(), 2);

    m_window->tap("emptyBasketButton");
    dialogs.answer(QMessageBox::Yes);
    QCOMPARE(basket()->items().count(), 0);
    QCOMPARE(text("basketCountLabel"), QStringLiteral("Panier vide"));
    // Only the lines are removed. What the user entered about the order, its reference and its
    // address, stays.
    QCOMPARE(m_window->find<QLineEdit>("orderReferenceEdit")->text(), QStringLiteral("CHANTIER-42"));
    QCOMPARE(addresses()->currentText(), address);
}

void BasketPageTest::addressRowHiddenWithoutAddresses_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("rowShown");
    // The empty login stands for the guest, whom the test lets in without signing in.
    QTest::newRow("guest") << QString() << QString() << false;
    QTest::newRow("customer without addresses") << "dupont"
                                                << "Volt-42" << false;
    QTest::newRow("customer with addresses") << "riviera"
                                             << "Soleil06" << true;
}

void BasketPageTest::addressRowHiddenWithoutAddresses()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(bool, rowShown);
    if (login.isEmpty())
        m_window->continueAsGuest();
    else
        m_window->signIn(login, password);
    m_window->openBasket();
    QCOMPARE(m_window->page(), Page::Basket);
    QCOMPARE(text("basketCountLabel"), QStringLiteral("Panier vide"));
    QCOMPARE(m_window->find("deliveryAddressRow")->isVisible(), rowShown);
    // The list fills the space between the rows shown and the total above the buttons.
    const QRect list = basket()->geometry();
    // Showing the address row pushes the top of the list down by 50 pixels, from 90 to 140.
    QCOMPARE(list.top(), rowShown ? 140 : 90);
    QWidget *total = m_window->find("basketTotalLabel");
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the first row
    // below it. A list with top 90 and height 400 has bottom 489, and the total must then start at
    // 490, with no gap or overlap.
    QCOMPARE(list.bottom() + 1, total->y());
    QCOMPARE(total->geometry().bottom() + 1, m_window->find("basketButtonRow")->y());
    // The same at the next visit.
    m_window->tap("basketBackButton");
    m_window->openBasket();
    QCOMPARE(m_window->find("deliveryAddressRow")->isVisible(), rowShown);
    // Leaving and returning must not shift the layout, so the whole rectangle is compared and not
    // just its top.
    QCOMPARE(basket()->geometry(), list);
}

void BasketPageTest::addressesOfferedInServerOrder()
{
    m_window->signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    QComboBox *combo = addresses();
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QStringLiteral("Hôtel Riviera Palace 45 promenade des Anglais Réception des "
                                                "marchandises 06000 Nice France"));
    // An empty complement leaves two spaces.
    QCOMPARE(combo->itemText(1), QStringLiteral("Résidence Les Mimosas 8 avenue des Mimosas  06400 Cannes France"));
    QCOMPARE(combo->itemText(2), QStringLiteral("Entrepôt logistique ZI Les Bréguières Quai n°4 06600 Antibes France"));
    // With three addresses the choice is left to the user. Only an account with a single address
    // has it chosen at once.
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(combo->currentText().isEmpty());
}

void BasketPageTest::choosingAnAddressAndClearingIt()
{
    m_window->signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    m_window->openBasket();
    QComboBox *combo = addresses();
    // Chosen with the arrow key as a user does.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->currentText(), combo->itemText(0));

    // Too long for the field: whole in its tooltip and in the list's.
    QCOMPARE(plainText(combo->toolTip()), combo->itemText(0));
    // Entry 2 is not the selected one, which shows that the entries in the list have tooltips of
    // their own.
    QCOMPARE(plainText(combo->itemData(2, Qt::ToolTipRole).toString()), combo->itemText(2));

    m_window->tap("clearAddressButton");
    QVERIFY(combo->currentText().isEmpty());
    // The tooltip has to go with the choice, or it would still show the address that was cleared.
    QVERIFY(combo->toolTip().isEmpty());
    QCOMPARE(combo->count(), 3);

    // A choice, never free text: what is typed picks an entry or nothing.
    QVERIFY(!combo->isEditable());
    typeInto(combo, QStringLiteral("Quai 7"));
    // Typing in a box that cannot be edited works as a search through the entries. Either outcome
    // passes, no choice or an existing entry, as long as the typed text itself does not become the
    // address.
    QVERIFY(combo->currentText().isEmpty() || combo->findText(combo->currentText()) >= 0);
}

void BasketPageTest::aSingleAddressIsChosenAtOnce()
{
    // This account has exactly one address, so there is nothing to decide and it is selected
    // without any action by the user.
    m_window->signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    m_window->openBasket();
    QCOMPARE(addresses()->count(), 1);
    QCOMPARE(addresses()->currentIndex(), 0);
    QVERIFY(!addresses()->currentText().isEmpty());
    // The automatic choice must set the tooltip just as a choice by hand does.
    QCOMPARE(plainText(addresses()->toolTip()), addresses()->currentText());
}

// Supplies main(), with the application object that the widgets need. The moc include that follows
// provides the meta-object code for the class above, without which its slots could not be found.
QTEST_MAIN(BasketPageTest)
#include "BasketPageTest.moc"
