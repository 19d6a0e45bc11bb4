// A customer's whole visit, from the start of the window to the mail in the demo server's
// outbox, and a guest's up to the order preview, done as a person does with taps and keys.

#include "DemoWindow.h"
#include "app/list/ItemListView.h"
#include "app/list/SearchBox.h"
#include "app/pages/ItemLayouts.h"
#include "app/widgets/ImageView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace solbargo;

namespace {

// The text a browser shows for a document.
QString plainTextOf(const QString &html)
{
    QWebEnginePage page;
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&] { loaded = true; });
    page.setHtml(html, QUrl());
    (void)QTest::qWaitFor([&] { return loaded; }, 30'000);
    return shownText(&page);
}

struct Line {
    QString reference, quantity;
    bool operator==(const Line &) const = default;
};

} // namespace

class JourneyTest : public DemoFixture {
    Q_OBJECT

private slots:
    void customerOrdersAndTheMailLeaves();
    void guestGoesAsFarAsThePreview();

private:
    ItemListView *basket() { return m_window->basketList(); }
    QList<Line> basketLines();
    // Browses two categories, searches, looks at a photo, fills the basket with three
    // articles, changes the second one's quantity to 4, deletes the first, and orders.
    void browseFillAndOrder();
};

QList<Line> JourneyTest::basketLines()
{
    QList<Line> lines;
    for (int i = 0; i < basket()->items().count(); ++i) {
        const ListItem line = basket()->items().item(i);
        lines.append({line.text(BasketPart::Reference), line.text(BasketPart::QuantityText)});
    }
    return lines;
}

void JourneyTest::browseFillAndOrder()
{
    // Two categories: the second list is not the first.
    QVERIFY(m_window->chooseCategory(Category::FibreOptics));
    const QStringList fibre = m_window->shownReferences();
    QVERIFY(!fibre.isEmpty());
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    const QStringList cables = m_window->shownReferences();
    QVERIFY(!cables.isEmpty());
    QVERIFY(cables != fibre);
    QCOMPARE(m_window->find<QLabel>("categoryTitleLabel")->text(), QStringLiteral("Câble réseau"));

    // A search narrows the list to the items holding the text, then shows all again.
    auto *search = m_window->find<SearchBox>("articleSearchEdit");
    typeInto(search, QStringLiteral("cordon"));
    ItemListModel &articles = m_window->articleList()->items();
    const int found = articles.count();
    QVERIFY(found > 0 && found < cables.size());
    for (int i = 0; i < found; ++i)
        QVERIFY(articles.item(i).text(ArticlePart::Designation).contains(QLatin1String("cordon"), Qt::CaseInsensitive));
    search->clear();
    QCOMPARE(m_window->shownReferences(), cables);

    // A photo, shown over the list and closed with a tap.
    int withPhoto = -1;
    for (int i = 0; i < cables.size() && withPhoto < 0; ++i)
        if (articles.item(i).picture(ArticlePart::Photo) == &sharedPicture(Picture::CameraPhotos))
            withPhoto = i;
    QVERIFY(withPhoto >= 0);
    m_window->tapArticle(withPhoto, tapAt::ArticlePhoto);
    QVERIFY(m_window->waitForList());
    auto *photo = m_window->find<ImageView>("photoViewer");
    QVERIFY(photo->isVisible());
    QVERIFY(!photo->picture().isNull());
    m_window->tap(photo);
    QVERIFY(photo->isHidden());

    // Three articles, the second quantity changed, the first deleted.
    QVERIFY(m_window->addToBasket(cables[0], 2));
    QVERIFY(m_window->addToBasket(cables[1], 5));
    QVERIFY(m_window->addToBasket(cables[2], 1));
    m_window->openBasket();
    QCOMPARE(m_window->page(), Page::Basket);
    QCOMPARE(m_window->find<QLabel>("basketCountLabel")->text(), QStringLiteral("3 Item(s) dans le panier"));
    m_window->tapItem(basket(), 1, tapAt::BasketQuantity);
    QCOMPARE(m_window->page(), Page::ArticleDetail);
    m_window->find<QSpinBox>("quantitySpinBox")->setValue(4);
    m_window->tap("addToBasketButton");
    QCOMPARE(m_window->page(), Page::Basket);
    m_window->tapItem(basket(), 0, tapAt::BasketDelete);
    QCOMPARE(m_window->dialogs().shown.value(0).text, QStringLiteral("Supprimer ITEM sélectionné ?"));
    m_window->dialogs().answer(QMessageBox::Yes);
    QCOMPARE(basketLines(),
             (QList<Line>{{cables[1], QStringLiteral("Qté: 4")}, {cables[2], QStringLiteral("Qté: 1")}}));
}

void JourneyTest::customerOrdersAndTheMailLeaves()
{
    m_window->signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    QCOMPARE(m_window->page(), Page::Categories);
    browseFillAndOrder();
    if (QTest::currentTestFailed())
        return;

    auto *addresses = m_window->find<QComboBox>("deliveryAddressCombo");
    addresses->setCurrentIndex(1);
    QCOMPARE(addresses->currentText().left(20), QStringLiteral("Résidence Les Mimosa"));
    typeInto(m_window->find("orderReferenceEdit"), QStringLiteral("Chantier Mimosas n°7"));
    m_window->order();
    QCOMPARE(m_window->page(), Page::OrderPreview);
    QVERIFY(m_window->find("sendButton")->isVisible());

    const QString previewText = m_window->previewText();
    QVERIFY(previewText.contains(QStringLiteral("BON DE COMMANDE")));

    const QStringList before = outbox();
    typeInto(m_window->find("senderEmailEdit"), QStringLiteral("achats@riviera.example"));
    m_window->tap("sendButton");
    QVERIFY(m_window->settle());
    QCOMPARE(m_window->dialogs().shown.value(0).text, QStringLiteral("Mail envoyé avec succès"));
    QCOMPARE(m_window->page(), Page::Categories);
    QCOMPARE(basket()->items().count(), 0);

    const auto mail = onlyNewMail(before);
    QVERIFY(mail);
    QCOMPARE(mail->headers.at(QStringLiteral("from")), QStringLiteral("achats@riviera.example"));
    QCOMPARE(mail->headers.at(QStringLiteral("to")), QStringLiteral("ventes.sud@solbargo.example"));
    QVERIFY(testing::Mime::decodeWords(mail->headers.at(QStringLiteral("subject")))
                .startsWith(QStringLiteral("Solbar-Commande CLT003 du ")));
    const QString document = QString::fromUtf8(mail->parts.at(QStringLiteral("text/html")));
    QVERIFY(document.contains(QStringLiteral("Référence de commande: [Chantier Mimosas n°7]")));
    QVERIFY(document.contains(QStringLiteral("Résidence Les Mimosas")));
    // What the contact reads is what the preview showed.
    QCOMPARE(plainTextOf(document), previewText);
}

void JourneyTest::guestGoesAsFarAsThePreview()
{
    m_window->continueAsGuest();
    QCOMPARE(m_window->page(), Page::Categories);
    browseFillAndOrder();
    if (QTest::currentTestFailed())
        return;

    // A guest has no delivery addresses: the row is hidden.
    QVERIFY(m_window->find("deliveryAddressRow")->isHidden());
    typeInto(m_window->find("orderReferenceEdit"), QStringLiteral("Devis invité"));
    m_window->order();
    QCOMPARE(m_window->page(), Page::OrderPreview);
    QVERIFY(m_window->find("sendButton")->isHidden());
    const QString text = m_window->previewText();
    QVERIFY(text.contains(QStringLiteral("Numéro: INVITE")));
    QVERIFY(text.contains(QStringLiteral("Référence de commande: [Devis invité]")));
    QVERIFY(!text.contains(QStringLiteral("Adresse de livraison")));
}

QTEST_MAIN(JourneyTest)
#include "JourneyTest.moc"
