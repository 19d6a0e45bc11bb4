// The order preview's browser in a window started without the browser's own sandbox flags,
// as a user starts it (as root on a test machine, where the engine refuses its sandbox): the
// preview shows the order and the window stays.

#include "DemoWindow.h"

#include <QTest>

using namespace solbargo;

class PreviewAsRootTest : public DemoFixture {
    Q_OBJECT

private slots:
    void thePreviewShowsAndTheWindowStays();
};

void PreviewAsRootTest::thePreviewShowsAndTheWindowStays()
{
    QVERIFY(!qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QStringLiteral("--no-sandbox")));
    m_window->continueAsGuest();
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(m_window->addToBasket(m_window->shownReferences().first(), 1));
    m_window->openBasket();
    m_window->order();
    QCOMPARE(m_window->page(), Page::OrderPreview);
    QVERIFY(m_window->previewText().contains(QStringLiteral("BON DE COMMANDE")));
    QVERIFY(m_window->window().isVisible());
}

QTEST_MAIN(PreviewAsRootTest)
#include "PreviewAsRootTest.moc"
