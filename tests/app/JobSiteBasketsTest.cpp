// Baskets per job site against the real demo server: two baskets filled for two sites and
// sent one after the other, each mail with its own lines, reference and address; a name that
// will not do; a basket deleted; the baskets back after a restart; a reorder into the basket
// the buyer chooses.

#include "DemoWindow.h"
#include "app/list/ItemListView.h"
#include "app/pages/ItemLayouts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace solbargo;

class JobSiteBasketsTest : public DemoFixture {
    Q_OBJECT

private slots:
    void twoSitesSentOneAfterTheOtherEachMailItsOwn();
    void namesDeletionAndARestart();

private:
    // Opens the basket title's menu as a buyer does and taps its entry that begins so.
    [[nodiscard]] bool tapInBasketMenu(const QString &entry);
    // From the categories page: the article added to the basket shown, then the basket page.
    [[nodiscard]] bool fill(const QString &reference, int quantity);
    // "REF×quantity" for each line of the basket shown.
    QStringList basketLines();
    QString basketTitle() { return m_window->find<QToolButton>("basketNameButton")->text(); }
    // Orders the basket shown and sends it; what its mail holds: "[reference] articles", and
    // ", à son adresse" when it names the site's address. Empty when no mail left.
    QString orderAndSend(const QString &siteAddress);
};

bool JobSiteBasketsTest::tapInBasketMenu(const QString &entry)
{
    bool tapped = false;
    // The menu opens in its own loop: it is answered from there, as a person would.
    QTimer::singleShot(50, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->isEnabled() && action->text().startsWith(entry)) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                tapped = true;
                return;
            }
        }
        menu->close();
    });
    m_window->tap("basketNameButton");
    return tapped && m_window->settle();
}

bool JobSiteBasketsTest::fill(const QString &reference, int quantity)
{
    m_window->backToCategories();
    if (!m_window->chooseCategory(Category::NetworkCable) || !m_window->addToBasket(reference, quantity))
        return false;
    m_window->openBasket();
    return m_window->page() == Page::Basket;
}

QStringList JobSiteBasketsTest::basketLines()
{
    QStringList lines;
    ItemListModel &items = m_window->basketList()->items();
    for (int i = 0; i < items.count(); ++i)
        lines << items.item(i).text(BasketPart::Reference) + u'×'
                     + items.item(i).text(BasketPart::QuantityText).section(u' ', 1);
    return lines;
}

QString JobSiteBasketsTest::orderAndSend(const QString &siteAddress)
{
    m_window->order();
    if (m_window->page() != Page::OrderPreview)
        return {};
    const QStringList before = outbox();
    m_window->find<QLineEdit>("senderEmailEdit")->setText(QStringLiteral("achats@riviera.example"));
    m_window->dialogs().shown.clear();
    m_window->tap("sendButton");
    if (!m_window->settle() || m_window->dialogs().shown.value(0).text != QStringLiteral("Mail envoyé avec succès"))
        return {};
    m_window->dialogs().shown.clear();
    const std::optional<testing::Mime> mail = onlyNewMail(before);
    if (!mail)
        return {};
    const QString document = QString::fromUtf8(mail->parts.at(QStringLiteral("text/html")));
    static const QRegularExpression reference(QStringLiteral("Référence de commande: (\\[[^\\]]*\\])"));
    QStringList held;
    for (const char *article : {"CAB0200", "CAB0210"}) {
        if (document.contains(QLatin1String(article)))
            held << QLatin1String(article);
    }
    return reference.match(document).captured(1) + u' ' + held.join(QStringLiteral(", "))
           + (document.contains(siteAddress.section(u' ', 0, 1)) ? QStringLiteral(", à son adresse") : QString());
}

void JobSiteBasketsTest::twoSitesSentOneAfterTheOtherEachMailItsOwn()
{
    m_window->signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    m_window->openBasket();
    QCOMPARE(basketTitle(), QStringLiteral("Panier ▾"));
    auto *addresses = m_window->find<QComboBox>("deliveryAddressCombo");
    auto *reference = m_window->find<QLineEdit>("orderReferenceEdit");

    // Brest: a new basket, its reference its name, one of the customer's addresses.
    m_window->dialogs().nextText = QStringLiteral("Chantier Brest");
    QVERIFY(tapInBasketMenu(QStringLiteral("Nouveau panier")));
    QCOMPARE(basketTitle(), QStringLiteral("Chantier Brest ▾"));
    QCOMPARE(reference->text(), QStringLiteral("Chantier Brest"));
    QVERIFY(fill(QStringLiteral("CAB0200"), 3));
    addresses->setCurrentIndex(1);
    const QString brestAddress = addresses->currentText();

    // The workshop: another basket, its own reference and address.
    m_window->dialogs().nextText = QStringLiteral("Atelier");
    QVERIFY(tapInBasketMenu(QStringLiteral("Nouveau panier")));
    QCOMPARE(basketLines(), QStringList());
    QCOMPARE(addresses->currentIndex(), -1);
    QVERIFY(fill(QStringLiteral("CAB0210"), 2));
    reference->setText(QStringLiteral("BC-77"));
    addresses->setCurrentIndex(2);
    const QString workshopAddress = addresses->currentText();
    QVERIFY(brestAddress != workshopAddress);

    // Back to Brest: its lines, reference and address as they were left.
    QVERIFY(tapInBasketMenu(QStringLiteral("Chantier Brest (1)")));
    QCOMPARE(basketTitle(), QStringLiteral("Chantier Brest ▾"));
    QCOMPARE(basketLines(), QStringList{"CAB0200×3"});
    QCOMPARE(reference->text(), QStringLiteral("Chantier Brest"));
    QCOMPARE(addresses->currentText(), brestAddress);

    QCOMPARE(orderAndSend(brestAddress), QStringLiteral("[Chantier Brest] CAB0200, à son adresse"));

    // Only the basket sent was emptied; it stays the site's, its address and its name kept.
    m_window->openBasket();
    QCOMPARE(basketTitle(), QStringLiteral("Chantier Brest ▾"));
    QCOMPARE(basketLines(), QStringList());
    QCOMPARE(reference->text(), QStringLiteral("Chantier Brest"));
    QCOMPARE(addresses->currentText(), brestAddress);
    QVERIFY(tapInBasketMenu(QStringLiteral("Atelier (1)")));
    QCOMPARE(basketLines(), QStringList{"CAB0210×2"});
    QCOMPARE(reference->text(), QStringLiteral("BC-77"));
    QCOMPARE(addresses->currentText(), workshopAddress);

    QCOMPARE(orderAndSend(workshopAddress), QStringLiteral("[BC-77] CAB0210, à son adresse"));

    // "Mes commandes" says which basket each order came from.
    m_window->backToCategories();
    m_window->tap("historyLink");
    auto *orders = m_window->find<QListWidget>("pastOrderList");
    QCOMPARE(orders->count(), 2);
    QVERIFY(orders->item(0)->text().endsWith(QStringLiteral("Panier « Atelier » · Réf. BC-77")));
    QVERIFY(orders->item(1)->text().endsWith(QStringLiteral("Panier « Chantier Brest » · Réf. Chantier Brest")));

    // Ordering Brest's order again asks which basket to fill, Brest's offered first.
    QTest::mouseClick(orders->viewport(), Qt::LeftButton, {}, orders->visualItemRect(orders->item(1)).center());
    QCOMPARE(m_window->page(), Page::OrderPreview);
    m_window->dialogs().nextChoice = QStringLiteral("Chantier Brest (0 ligne(s))");
    m_window->tap("reorderButton");
    QVERIFY(m_window->settle());
    QCOMPARE(
        m_window->dialogs().asked.last(),
        QStringLiteral("Commander à nouveau dans quel panier ? [Panier (0 ligne(s)) | Chantier Brest (0 ligne(s))* "
                       "| Atelier (0 ligne(s))]"));
    QCOMPARE(m_window->page(), Page::Basket);
    QCOMPARE(basketTitle(), QStringLiteral("Chantier Brest ▾"));
    QCOMPARE(basketLines(), QStringList{"CAB0200×3"});
}

void JobSiteBasketsTest::namesDeletionAndARestart()
{
    m_window->signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    QVERIFY(fill(QStringLiteral("CAB0200"), 1));

    // A name already taken is said, then asked again with what was typed.
    m_window->dialogs().nextText = QStringLiteral("panier");
    QVERIFY(tapInBasketMenu(QStringLiteral("Nouveau panier")));
    QCOMPARE(m_window->dialogs().shown.value(0).text,
             QStringLiteral("Un autre panier s'appelle déjà « Panier » : choisissez un autre nom."));
    m_window->dialogs().nextText = QStringLiteral("Atelier");
    m_window->dialogs().answer(QMessageBox::Ok);
    QCOMPARE(m_window->dialogs().asked.last(),
             QStringLiteral("Nom du nouveau panier (un chantier, un atelier…) : [panier]"));
    QCOMPARE(basketTitle(), QStringLiteral("Atelier ▾"));
    QVERIFY(fill(QStringLiteral("CAB0210"), 4));

    m_window->dialogs().nextText = QStringLiteral("Atelier Vannes");
    QVERIFY(tapInBasketMenu(QStringLiteral("Renommer")));
    QCOMPARE(basketTitle(), QStringLiteral("Atelier Vannes ▾"));
    QCOMPARE(m_window->find<QLineEdit>("orderReferenceEdit")->text(), QStringLiteral("Atelier Vannes"));

    // The baskets and the one shown come back after a restart.
    closeWindow();
    openWindow();
    m_window->signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    m_window->openBasket();
    QCOMPARE(basketTitle(), QStringLiteral("Atelier Vannes ▾"));
    QCOMPARE(basketLines(), QStringList{"CAB0210×4"});

    // Deleting a basket that holds lines is asked first; "Non" keeps it.
    QVERIFY(tapInBasketMenu(QStringLiteral("Supprimer")));
    QCOMPARE(m_window->dialogs().shown.value(0).text,
             QStringLiteral("Supprimer le panier « Atelier Vannes » et ses 1 ligne(s) ?"));
    m_window->dialogs().answer(QMessageBox::No);
    QCOMPARE(basketTitle(), QStringLiteral("Atelier Vannes ▾"));
    QVERIFY(tapInBasketMenu(QStringLiteral("Supprimer")));
    m_window->dialogs().answer(QMessageBox::Yes);
    QCOMPARE(basketTitle(), QStringLiteral("Panier ▾"));
    QCOMPARE(basketLines(), QStringList{"CAB0200×1"});

    // The last basket cannot be deleted; a guest holds one basket, without a choice.
    QVERIFY(!tapInBasketMenu(QStringLiteral("Supprimer")));
    m_window->backToCategories();
    m_window->tap("signOutLink");
    m_window->continueAsGuest();
    m_window->openBasket();
    QCOMPARE(basketTitle(), QStringLiteral("Panier"));
    QVERIFY(!m_window->find<QToolButton>("basketNameButton")->menu());
}

QTEST_MAIN(JobSiteBasketsTest)
#include "JobSiteBasketsTest.moc"
