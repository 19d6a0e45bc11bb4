// The article detail page, the basket and the delivery addresses, driven as a user does
// against the real demo server.

#include "DemoWindow.h"
#include "list/ItemListView.h"
#include "widgets/ImageView.h"
#include "widgets/PictureShape.h"
#include "widgets/TabControl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace solbargo;

namespace {

// The line total a person would work out from the unit price text and the quantity.
QString expectedTotal(const QString &unitPriceText, int quantity)
{
    QString amount = unitPriceText;
    amount.remove(QStringLiteral("P.U: ")).remove(QStringLiteral(" €")).replace(QLatin1Char(','), QLatin1Char('.'));
    const QString total = QString::number(amount.toDouble() * quantity, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    return QStringLiteral("HT: ") + total + QStringLiteral(" €");
}

// The texts of one basket line as strings of their own, so a line read before a change can be
// compared with the same line after it.
struct LineTexts {
    QString reference, designation, stock, unitPrice, quantity, total;
};

LineTexts textsOf(ListItem item)
{
    // The values are matched to the fields of LineTexts by position. All are strings, so a swapped
    // pair would still compile and only show up as a failing comparison.
    return {item.text(u"Text2"), item.text(u"Text1"), item.text(u"Text3"),
            item.text(u"Text5"), item.text(u"Text8"), item.text(u"Text4")};
}

} // namespace

// Tests that count basket lines take the basket to be empty when they start, so lines from one
// test must not reach the next.
class BasketFormTest : public DemoFixture {
    Q_OBJECT

private slots:
    void sameArticleTwiceMakesTwoLines();
    void quantityChangedFromTheBasketKeepsTheLine();
    void backButtonReturnsWhereTheDetailPageCameFrom();
    void deleteOneOfThreeThenTheLast();
    void emptyTheBasket();
    void addressRowHiddenWithoutAddresses_data();
    void addressRowHiddenWithoutAddresses();
    void addressesOfferedInServerOrder();
    void choosingAnAddressAndClearingIt();

private:
    TFormMain &form() { return m_window->form(); }
    ItemListView *basket() { return form().ListPanier; }
    // The tests meet these tab indexes: 1 after signing in, 2 for the article list, 3 for the
    // detail page and 4 for the basket.
    int page() { return form().TabControl1->tabIndex(); }
    // Signs in as a customer, waits for the addresses and shows the network cables.
    void signInAndBrowse(const char *login, const char *password);
    // References of the first `count` articles of the shown list.
    QStringList firstReferences(int count);

};

void BasketFormTest::signInAndBrowse(const char *login, const char *password)
{
    m_window->signIn(QLatin1String(login), QLatin1String(password));
    QCOMPARE(page(), 1);
    // The addresses arrive separately from the sign-in itself, so the helper waits for them before
    // it moves on. Tests that use the address box right after this helper depend on that wait.
    QVERIFY(m_window->waitForAddresses());
    QVERIFY(m_window->chooseCategory("Circle4"));
}

QStringList BasketFormTest::firstReferences(int count)
{
    // mid() returns fewer entries when the shown list is shorter than count, so callers that index
    // the result need a category with enough articles.
    return m_window->shownReferences().mid(0, count);
}

void BasketFormTest::sameArticleTwiceMakesTwoLines()
{
    signInAndBrowse("rbs-achats", "Fibre2024");
    // value(0) gives an empty string for an empty list, where an index operator would assert.
    const QString reference = firstReferences(1).value(0);
    // The article's texts are read from the list before anything is opened. They are then the
    // yardstick for both the detail page and the basket lines.
    const ListItem article = form().ListView1->items().item(m_window->indexOf(reference));
    const QString designation = article.text(u"Text1");
    const QString price = article.text(u"Text5");
    const QString stock = article.text(u"Text3");

    QVERIFY(m_window->addToBasket(reference, 3));
    QCOMPARE(form().PrevTabIndex, 2);
    // The detail page showed the article as the list holds it.
    QCOMPARE(form().Label6->text(), reference);
    QCOMPARE(form().Label7->text(), designation);
    QCOMPARE(form().Label8->text(), stock);
    QCOMPARE(form().Label9->text(), price);
    QVERIFY(m_window->addToBasket(reference, 1));

    m_window->openBasket();
    QCOMPARE(page(), 4);
    QCOMPARE(form().Label15->text(), QStringLiteral("2 Item(s) dans le panier"));
    QCOMPARE(basket()->items().count(), 2);
    // The two adds must stay apart and in the order they were made: a line of 3, then a line of 1,
    // not one line of 4.
    const int quantities[] = {3, 1};
    for (int i = 0; i < 2; ++i) {
        ListItem line = basket()->items().item(i);
        const LineTexts texts = textsOf(line);
        QCOMPARE(texts.reference, reference);
        QCOMPARE(texts.designation, designation);
        QCOMPARE(texts.stock, stock);
        QCOMPARE(texts.unitPrice, price);
        QCOMPARE(texts.quantity, QStringLiteral("Qté: %1").arg(quantities[i]));
        QCOMPARE(texts.total, expectedTotal(price, quantities[i]));
        // Addresses are compared here, not pixels: each line has to refer to the form's own
        // picture object, and an equal copy would fail.
        QCOMPARE(line.picture(u"Image6"), &form().Image3->picture());
        QCOMPARE(line.picture(u"Image7"), &form().Circle9->picture());
    }
}

void BasketFormTest::quantityChangedFromTheBasketKeepsTheLine()
{
    signInAndBrowse("rbs-achats", "Fibre2024");
    // Three lines give the changed one a neighbour on each side, so a change that hits the wrong
    // row is noticed.
    const QStringList references = firstReferences(3);
    for (const QString &reference : references)
        QVERIFY(m_window->addToBasket(reference, 2));
    m_window->openBasket();
    const LineTexts before[] = {textsOf(basket()->items().item(0)), textsOf(basket()->items().item(1)),
                                textsOf(basket()->items().item(2))};

    m_window->tapItem(basket(), 1, {20, 68}); // the change-quantity icon
    QCOMPARE(page(), 3);
    // Opened from the basket, the field holds 3 although the basket itself is tab 4. Opened from
    // the list it holds 2.
    QCOMPARE(form().PrevTabIndex, 3);
    // The box starts at the line's present quantity, so leaving it untouched would mean 2 and not
    // a default.
    QCOMPARE(form().SpinBox1->value(), 2);
    QCOMPARE(form().Label6->text(), before[1].reference);
    QCOMPARE(form().Label9->text(), before[1].unitPrice);
    // The caption is the one used for adding, though pressing the button here changes the existing
    // line.
    QCOMPARE(form().CornerButton1->text(), QStringLiteral("AJOUTER AU PANIER"));

    form().SpinBox1->setValue(7);
    QTest::mouseClick(form().CornerButton1, Qt::LeftButton);
    QCOMPARE(page(), 4);
    // The new quantity replaces the old one in place: 2 becomes 7, not 9, and no fourth line
    // appears.
    QCOMPARE(basket()->items().count(), 3);
    const LineTexts changed = textsOf(basket()->items().item(1));
    QCOMPARE(changed.reference, before[1].reference);
    QCOMPARE(changed.designation, before[1].designation);
    QCOMPARE(changed.unitPrice, before[1].unitPrice);
    QCOMPARE(changed.quantity, QStringLiteral("Qté: 7"));
    QCOMPARE(changed.total, expectedTotal(before[1].unitPrice, 7));
    for (int i : {0, 2}) {
        QCOMPARE(textsOf(basket()->items().item(i)).quantity, before[i].quantity);
        QCOMPARE(textsOf(basket()->items().item(i)).total, before[i].total);
    }
}

void BasketFormTest::backButtonReturnsWhereTheDetailPageCameFrom()
{
    signInAndBrowse("rbs-achats", "Fibre2024");
    const QString reference = firstReferences(1).value(0);
    QVERIFY(m_window->addToBasket(reference, 4));

    // Opened from the list: back to the list, nothing added.
    m_window->tapItem(m_window->indexOf(reference), {230, 70});
    QCOMPARE(page(), 3);
    // The photo must be there on opening, so that the null check after the back button proves it
    // was cleared and not simply missing all along.
    QVERIFY(!form().Image2->picture().isNull());
    QTest::mouseClick(form().Button4, Qt::LeftButton);
    QCOMPARE(page(), 2);
    QVERIFY(form().Image2->picture().isNull());

    // Opened from the basket: back to the basket, the line as it was.
    m_window->openBasket();
    m_window->tapItem(basket(), 0, {20, 68});
    QCOMPARE(page(), 3);
    // The 9 is set but not confirmed. The back button has to drop it, which is why the line is
    // expected to read 4 further down.
    form().SpinBox1->setValue(9);
    QTest::mouseClick(form().Button4, Qt::LeftButton);
    QCOMPARE(page(), 4);
    QCOMPARE(basket()->items().count(), 1);
    QCOMPARE(textsOf(basket()->items().item(0)).quantity, QStringLiteral("Qté: 4"));
    QVERIFY(form().Image2->picture().isNull());
}

void BasketFormTest::deleteOneOfThreeThenTheLast()
{
    signInAndBrowse("rbs-achats", "Fibre2024");
    const QStringList references = firstReferences(3);
    for (const QString &reference : references)
        QVERIFY(m_window->addToBasket(reference, 1));
    m_window->openBasket();
    QCOMPARE(form().Label15->text(), QStringLiteral("3 Item(s) dans le panier"));

    ScriptedDialogs &dialogs = m_window->dialogs();
    m_window->tapItem(basket(), 1, {300, 40}); // the bin
    // The dialog does not block: the tap returns while the question waits in shown, and the test
    // replies later through answer(). The line may go only after that reply.
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("Supprimer ITEM sélectionné ?"));
    QCOMPARE(dialogs.shown[0].type, MsgDlgType::Confirmation);
    QCOMPARE(dialogs.shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // With No as the default button, pressing Return without reading keeps the line.
    QCOMPARE(dialogs.shown[0].defaultButton, QMessageBox::No);
    dialogs.answer(QMessageBox::No);
    QCOMPARE(basket()->items().count(), 3);

    m_window->tapItem(basket(), 1, {300, 40});
    dialogs.answer(QMessageBox::Yes);
    QCOMPARE(basket()->items().count(), 2);
    // The first and third references remain, in their old order, which proves that the tapped row
    // was the one removed.
    QCOMPARE(textsOf(basket()->items().item(0)).reference, references[0]);
    QCOMPARE(textsOf(basket()->items().item(1)).reference, references[2]);
    QCOMPARE(form().Label15->text(), QStringLiteral("2 Item(s) dans le panier"));

    // Row 0 is tapped each time because the next line moves up into its place: 2 lines, then 1,
    // then none.
    for (int left = 2; left > 0; --left) {
        m_window->tapItem(basket(), 0, {300, 40});
        dialogs.answer(QMessageBox::Yes);
    }
    QCOMPARE(basket()->items().count(), 0);
    // An empty basket has its own wording instead of a count of 0.
    QCOMPARE(form().Label15->text(), QStringLiteral("Panier vide"));
    // Each reply has used up its question, so anything left here would be a dialog that nobody
    // asked for.
    QVERIFY(dialogs.shown.isEmpty());
}

void BasketFormTest::emptyTheBasket()
{
    // This account has several delivery addresses, which the test needs in order to select the
    // entry at index 1.
    signInAndBrowse("riviera", "Soleil06");
    for (const QString &reference : firstReferences(2))
        QVERIFY(m_window->addToBasket(reference, 5));
    m_window->openBasket();
    typeInto(form().RefCommande, QStringLiteral("CHANTIER-42"));
    form().ComboAddrLiv->setCurrentIndex(1);
    const QString address = form().ComboAddrLiv->currentText();

    ScriptedDialogs &dialogs = m_window->dialogs();
    QTest::mouseClick(form().Button7, Qt::LeftButton);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("Supprimer le panier ?"));
    QCOMPARE(dialogs.shown[0].type, MsgDlgType::Confirmation);
    QCOMPARE(dialogs.shown[0].defaultButton, QMessageBox::No);
    dialogs.answer(QMessageBox::No);
    QCOMPARE(basket()->items().count(), 2);

    QTest::mouseClick(form().Button7, Qt::LeftButton);
    dialogs.answer(QMessageBox::Yes);
    QCOMPARE(basket()->items().count(), 0);
    QCOMPARE(form().Label15->text(), QStringLiteral("Panier vide"));
    // Emptying removes the lines only. The order reference and the chosen address survive, so the
    // user need not enter them again.
    QCOMPARE(form().RefCommande->text(), QStringLiteral("CHANTIER-42"));
    QCOMPARE(form().ComboAddrLiv->currentText(), address);
}

// Qt Test does not run this slot as a test. It supplies the rows for the slot of the same name
// without the suffix, which then runs once per row.
void BasketFormTest::addressRowHiddenWithoutAddresses_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("rowShown");
    // An empty login tells the test to enter as a guest instead of signing in.
    QTest::newRow("guest") << QString() << QString() << false;
    QTest::newRow("customer without addresses") << "dupont" << "Volt-42" << false;
    QTest::newRow("customer with addresses") << "riviera" << "Soleil06" << true;
}

void BasketFormTest::addressRowHiddenWithoutAddresses()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(bool, rowShown);
    if (login.isEmpty()) {
        // A guest enters by clicking a label and has no addresses to wait for, so this branch goes
        // straight on to the page check.
        QTest::mouseClick(form().Label13, Qt::LeftButton, {}, form().Label13->rect().center());
        QCOMPARE(page(), 1);
    } else {
        m_window->signIn(login, password);
        QVERIFY(m_window->waitForAddresses());
    }
    m_window->openBasket();
    QCOMPARE(page(), 4);
    QCOMPARE(form().Label15->text(), QStringLiteral("Panier vide"));
    // isHidden() reads the row's own flag, whereas isVisible() would also depend on whether its
    // parents are showing.
    QCOMPARE(!form().Layout10->isHidden(), rowShown);
    // Hidden for the rest of the run: opening the page again does not bring it back.
    QTest::mouseClick(form().Button5, Qt::LeftButton);
    m_window->openBasket();
    QCOMPARE(!form().Layout10->isHidden(), rowShown);
}

void BasketFormTest::addressesOfferedInServerOrder()
{
    m_window->signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    QVERIFY(m_window->waitForAddresses());
    QComboBox *combo = form().ComboAddrLiv;
    QCOMPARE(combo->count(), 3);
    // An entry is the address fields joined by single spaces: name, street, complement, postcode,
    // town, country.
    QCOMPARE(combo->itemText(0), QStringLiteral("Hôtel Riviera Palace 45 promenade des Anglais Réception des "
                                                "marchandises 06000 Nice France"));
    // An empty complement leaves two spaces.
    QCOMPARE(combo->itemText(1), QStringLiteral("Résidence Les Mimosas 8 avenue des Mimosas  06400 Cannes France"));
    QCOMPARE(combo->itemText(2), QStringLiteral("Entrepôt logistique ZI Les Bréguières Quai n°4 06600 Antibes France"));
    // With several addresses none is chosen in advance, so the user has to pick one.
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(combo->currentText().isEmpty());
}

void BasketFormTest::choosingAnAddressAndClearingIt()
{
    m_window->signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    QVERIFY(m_window->waitForAddresses());
    m_window->openBasket();
    QComboBox *combo = form().ComboAddrLiv;
    // Chosen with the arrow key as a user does: the text is the entry's, the caret after
    // its first character.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->currentText(), combo->itemText(0));
    QCOMPARE(combo->lineEdit()->cursorPosition(), 1);

    // Clearing empties the text but leaves the three entries to choose from again.
    QTest::mouseClick(form().Button9, Qt::LeftButton);
    QVERIFY(combo->currentText().isEmpty());
    QCOMPARE(combo->count(), 3);

    // Typed text counts as changed once typing ends, not at each key.
    typeInto(combo->lineEdit(), QStringLiteral("Quai 7"));
    // While typing, the caret stands after the sixth character of "Quai 7". Return ends the edit
    // and moves it to 1, as choosing an entry does.
    QCOMPARE(combo->lineEdit()->cursorPosition(), 6);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QCOMPARE(combo->currentText(), QStringLiteral("Quai 7"));
    QCOMPARE(combo->lineEdit()->cursorPosition(), 1);
}

// Creates the application object and runs the slots in the order they are declared. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(BasketFormTest)
#include "BasketFormTest.moc"
