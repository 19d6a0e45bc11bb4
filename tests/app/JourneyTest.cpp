// A customer's whole visit, from the start of the window to the mail in the demo server's
// outbox, and a guest's up to the order preview, done as a person does with taps and keys.

#include "DemoWindow.h"
#include "list/ItemListView.h"
#include "list/SearchBox.h"
#include "widgets/ImageView.h"
#include "widgets/PictureShape.h"
#include "widgets/TabControl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace solbargo;

namespace {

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
    TFormMain &form() { return m_window->form(); }
    int page() { return form().TabControl1->tabIndex(); }
    ItemListView *basket() { return form().ListPanier; }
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
        lines.append({line.text(u"Text2"), line.text(u"Text8")});
    }
    return lines;
}

void JourneyTest::browseFillAndOrder()
{
    // Two categories: the second list is not the first.
    QVERIFY(m_window->chooseCategory("Circle5"));
    const QStringList fibre = m_window->shownReferences();
    QVERIFY(!fibre.isEmpty());
    QVERIFY(m_window->chooseCategory("Circle4"));
    const QStringList cables = m_window->shownReferences();
    QVERIFY(!cables.isEmpty());
    QVERIFY(cables != fibre);
    QCOMPARE(form().Label19->text(), form().Text1->text());

    // A search narrows the list to the items holding the text, then shows all again.
    typeInto(form().SearchBox, QStringLiteral("cordon"));
    const int found = form().ListView1->items().count();
    QVERIFY(found > 0 && found < cables.size());
    for (int i = 0; i < found; ++i)
        QVERIFY(form().ListView1->items().item(i).text(u"Text1").contains(QLatin1String("cordon"), Qt::CaseInsensitive));
    form().SearchBox->clear();
    QCOMPARE(m_window->shownReferences(), cables);

    // A photo, shown over the list and closed with a tap.
    int withPhoto = -1;
    for (int i = 0; i < cables.size() && withPhoto < 0; ++i)
        if (form().ListView1->items().item(i).picture(u"Image7") == &form().ImageRAD->picture())
            withPhoto = i;
    QVERIFY(withPhoto >= 0);
    m_window->tapItem(withPhoto, {50, 70});
    QVERIFY(m_window->waitForList());
    QVERIFY(form().Image1->isVisible());
    QVERIFY(!form().Image1->picture().isNull());
    QTest::mouseClick(form().Image1, Qt::LeftButton, {}, form().Image1->rect().center());
    QVERIFY(form().Image1->isHidden());

    // Three articles, the second quantity changed, the first deleted.
    QVERIFY(m_window->addToBasket(cables[0], 2));
    QVERIFY(m_window->addToBasket(cables[1], 5));
    QVERIFY(m_window->addToBasket(cables[2], 1));
    m_window->openBasket();
    QCOMPARE(page(), 4);
    QCOMPARE(form().Label15->text(), QStringLiteral("3 Item(s) dans le panier"));
    m_window->tapItem(basket(), 1, {20, 68}); // the change-quantity icon
    QCOMPARE(page(), 3);
    form().SpinBox1->setValue(4);
    QTest::mouseClick(form().CornerButton1, Qt::LeftButton);
    QCOMPARE(page(), 4);
    m_window->tapItem(basket(), 0, {300, 40}); // the bin
    QCOMPARE(m_window->dialogs().shown.value(0).text, QStringLiteral("Supprimer ITEM sélectionné ?"));
    m_window->dialogs().answer(QMessageBox::Yes);
    QCOMPARE(basketLines(), (QList<Line>{{cables[1], QStringLiteral("Qté: 4")}, {cables[2], QStringLiteral("Qté: 1")}}));
}

void JourneyTest::customerOrdersAndTheMailLeaves()
{
    m_window->signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    QCOMPARE(page(), 1);
    QVERIFY(m_window->waitForAddresses());
    browseFillAndOrder();
    if (QTest::currentTestFailed())
        return;

    form().ComboAddrLiv->setCurrentIndex(1);
    QCOMPARE(form().ComboAddrLiv->currentText().left(20), QStringLiteral("Résidence Les Mimosa"));
    typeInto(form().RefCommande, QStringLiteral("Chantier Mimosas n°7"));
    QTest::mouseClick(form().Button8, Qt::LeftButton);
    QCOMPARE(page(), 5);
    QVERIFY(form().Circle14->isVisible());
    const QString document = form().EmailContent;
    QVERIFY(document.contains(QStringLiteral("Référence de commande: [Chantier Mimosas n°7]")));
    QVERIFY(document.contains(QStringLiteral("Résidence Les Mimosas")));

    const QStringList before = outbox();
    typeInto(form().SendFromEdit, QStringLiteral("achats@riviera.example"));
    QTest::mouseClick(form().Circle14, Qt::LeftButton, {}, form().Circle14->rect().center());
    QCOMPARE(m_window->dialogs().shown.value(0).text, QStringLiteral("Mail envoyé avec succès"));
    QCOMPARE(page(), 1);
    QCOMPARE(basket()->items().count(), 0);

    const auto mail = onlyNewMail(before);
    QVERIFY(mail);
    QCOMPARE(mail->headers.at(QStringLiteral("from")), QStringLiteral("achats@riviera.example"));
    QCOMPARE(mail->headers.at(QStringLiteral("to")), QStringLiteral("ventes.sud@solbargo.example"));
    QCOMPARE(solbargo::testing::Mime::decodeWords(mail->headers.at(QStringLiteral("subject"))), form().EmailSubject);
    QCOMPARE(QString::fromUtf8(mail->parts.at(QStringLiteral("text/html"))), document);
}

void JourneyTest::guestGoesAsFarAsThePreview()
{
    QTest::mouseClick(form().Label13, Qt::LeftButton, {}, form().Label13->rect().center());
    QCOMPARE(page(), 1);
    QVERIFY(form().Anonymous);
    browseFillAndOrder();
    if (QTest::currentTestFailed())
        return;

    // A guest has no delivery addresses: the row is hidden.
    QVERIFY(form().Layout10->isHidden());
    typeInto(form().RefCommande, QStringLiteral("Devis invité"));
    QTest::mouseClick(form().Button8, Qt::LeftButton);
    QCOMPARE(page(), 5);
    QVERIFY(form().Circle14->isHidden());
    QVERIFY(form().EmailContent.contains(QStringLiteral("Numéro: INVITE<br/>")));
    QVERIFY(form().EmailContent.contains(QStringLiteral("Référence de commande: [Devis invité]")));
    QVERIFY(!form().EmailContent.contains(QStringLiteral("Adresse de livraison")));
}

QTEST_MAIN(JourneyTest)
#include "JourneyTest.moc"
