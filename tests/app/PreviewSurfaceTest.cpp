// On a real X display, the first order preview does not replace the window: no flicker.

#include "DemoWindow.h"

#include <QTest>

using namespace solbargo;

class PreviewSurfaceTest : public DemoFixture {
    Q_OBJECT

private slots:
    void firstPreviewKeepsTheWindow();
};

void PreviewSurfaceTest::firstPreviewKeepsTheWindow()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_window->continueAsGuest();
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(m_window->addToBasket(m_window->shownReferences().value(0), 1));
    m_window->openBasket();
    const WId before = m_window->window().winId();
    m_window->order();
    QVERIFY(m_window->previewText().contains(QStringLiteral("BON DE COMMANDE")));
    QCOMPARE(m_window->window().winId(), before);
}

QTEST_MAIN(PreviewSurfaceTest)
#include "PreviewSurfaceTest.moc"
