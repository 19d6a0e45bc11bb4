// Where the window first shows: centred on its screen's free part, with its title bar on the
// screen even when the screen is smaller than the window (the program runs at a scale of 2:
// the offscreen screen of 800 × 800 pixels is then 400 × 400).

#include "app/FirstPosition.h"
#include "DemoWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace solbargo;

// The position rule is checked twice: by plain arithmetic on rectangles, then on a real window's
// frame.
class FirstPositionTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { findTheBrowserPlugin(); }

private slots:
    void firstPosition_data();
    void firstPosition();
    void windowAtScaleTwoKeepsItsTitleBarOnTheScreen();
};

void FirstPositionTest::firstPosition_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");
    // The window is 380 × 640.
    QTest::newRow("room to spare: centred") << QRect(0, 0, 1920, 1080) << QPoint(770, 220);
    // Centred from the screen's own corner, not from 0: 1920 + (1280 - 380) / 2 = 2370 and 32 +
    // (992 - 640) / 2 = 208.
    QTest::newRow("a panel above, a second screen") << QRect(1920, 32, 1280, 992) << QPoint(2370, 208);
    QTest::newRow("just enough") << QRect(0, 0, 380, 640) << QPoint(0, 0);
    // Each direction is decided on its own: 513 is under 640, so y stays at the top edge, 27,
    // while x is still centred at (960 - 380) / 2 = 290.
    QTest::newRow("too low: against the top") << QRect(0, 27, 960, 513) << QPoint(290, 27);
    QTest::newRow("too narrow: against the left") << QRect(10, 0, 300, 800) << QPoint(10, 80);
    QTest::newRow("too small both ways, on a second screen") << QRect(1366, 24, 200, 300) << QPoint(1366, 24);
}

void FirstPositionTest::firstPosition()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, expected);
    QCOMPARE(solbargo::firstPosition(QSize(380, 640), available), expected);
}

void FirstPositionTest::windowAtScaleTwoKeepsItsTitleBarOnTheScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // At a scale of 1 the 800 pixels would hold the window's height of 640, and the case tested
    // here would not arise.
    QCOMPARE(screen->devicePixelRatio(), 2.0);
    const QRect available = screen->availableGeometry();
    QVERIFY2(available.height() < 640, "the screen must be smaller than the window here");

    QTemporaryDir home;
    useHomeFolder(home.path());
    DemoWindow demo(demoSettings(unusedLoopbackPort()));
    const QRect frame = demo.window().frameGeometry();
    QCOMPARE(frame.topLeft().y(), available.top());
    // Only the two upper corners are tested, because the lower ones must hang below a screen that
    // is too short. The message gives both rectangles, as the failed condition alone would not
    // show them.
    QVERIFY2(available.contains(frame.topLeft()) && available.contains(frame.topRight()),
             qPrintable(QStringLiteral("frame at %1,%2, screen's free part %3,%4 %5 × %6")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(available.x())
                            .arg(available.y())
                            .arg(available.width())
                            .arg(available.height())));
}

QTEST_MAIN(FirstPositionTest)
#include "FirstPositionTest.moc"
