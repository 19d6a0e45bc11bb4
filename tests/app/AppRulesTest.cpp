/*
 * Checks two pure calculations, the size of the category grid and the side a page slides in from,
 * with plain numbers and no window. Qt Test pairs each test with the function of the same name
 * ending in _data and runs it once per row.
 */
#include "app/pages/CategoryGridSize.h"
#include "app/widgets/PageStack.h"

#include <QTest>

using namespace solbargo;

class AppRulesTest : public QObject {
    Q_OBJECT

private slots:
    void categoryGrid_data();
    void categoryGrid();
    void slideDirection_data();
    void slideDirection();
};

void AppRulesTest::categoryGrid_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSizeF>("grid");
    QTest::newRow("window with a desktop frame") << QSize(396, 679) << QSizeF(376, 517);
    QTest::newRow("window without a frame") << QSize(380, 640) << QSizeF(360, 478);
    // Width loses 20, height loses 130 + 32: 150 - 162 = -12, so a negative height is returned as
    // it is, not raised to zero.
    QTest::newRow("window shorter than its banners") << QSize(100, 150) << QSizeF(80, -12);
}

void AppRulesTest::categoryGrid()
{
    QFETCH(QSize, window);
    QFETCH(QSizeF, grid);
    QCOMPARE(categoryGridSize(window.width(), window.height(), 130, 32), grid);
}

void AppRulesTest::slideDirection_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("entry");
    QTest::newRow("next enters from the right") << 1 << 2 << 380;
    QTest::newRow("previous enters from the left") << 2 << 1 << -380;
    // The lower index decides, not the distance: 3 to 0 gives -380 just like 2 to 1.
    QTest::newRow("first enters from the left") << 3 << 0 << -380;
}

void AppRulesTest::slideDirection()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, entry);
    QCOMPARE(slideEntryOffset(from, to, 380), entry);
}

QTEST_GUILESS_MAIN(AppRulesTest)
#include "AppRulesTest.moc"
