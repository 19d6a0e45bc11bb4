// The window at its first size and grown: the sizes it refuses, how each page uses the room
// (nothing overlapping that did not already, nothing outside, bars across, lists longer, the
// grid's rule, the photo and the preview filling their area), and the size and place it comes
// back at after a restart. Without a server: the pages are shown directly.

#include "DemoWindow.h"
#include "app/FirstPosition.h"
#include "app/WindowPlacement.h"
#include "app/list/ItemListView.h"
#include "app/pages/CategoriesPage.h"
#include "app/pages/CategoryGridSize.h"
#include "app/pages/OrderPreviewPage.h"
#include "app/widgets/NoteLabel.h"
#include "app/widgets/PageStack.h"

#include <QFile>
#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>
#include <QWebEngineView>

using namespace solbargo;

namespace {

// Measures the window's layout by comparing control geometry at two sizes, then checks how size
// and place are kept. Each test gets an empty home folder and a window on a port without a server;
// showPage() brings a page up and resizeTo() waits for the page stack to follow. The helpers in
// the unnamed namespace turn a page into comparable values: overlapping pairs, controls outside,
// visible rows, right margins. Most layout tests read such a value at FirstSize, grow the window
// and compare. The last tests rebuild the window in the same home folder, so the placement file
// carries the state from one window to the next.
constexpr QSize FirstSize(380, 640);
constexpr QSize Grown(800, 1000);

// The pages' names, in the order of Page.
const char *const PageNames[] = {"loginPage",         "categoriesPage",  "articleListPage", "searchResultsPage",
                                 "articleDetailPage", "basketPage",      "quickOrderPage",  "historyPage",
                                 "orderPreviewPage",  "boughtBeforePage"};

// The page's controls a user sees, by name: Qt's own inner parts and the banner that scrolls
// through its strip left out.
QList<QWidget *> shownControls(QWidget *page)
{
    QList<QWidget *> shown;
    // The search goes through all levels below the page. A control counts as visible only when its
    // parents are too, so the page must be shown first: for a hidden page the list is empty, and
    // checks built on it would pass without testing anything.
    for (QWidget *control : page->findChildren<QWidget *>()) {
        const QString name = control->objectName();
        if (control->isVisible() && !name.isEmpty() && !name.startsWith(QLatin1String("qt_"))
            && name != QLatin1String("scrollingBanner"))
            shown << control;
    }
    return shown;
}

// The shown sibling controls that overlap, as "first / second" by name.
QSet<QString> overlaps(QWidget *page)
{
    QSet<QString> pairs;
    const QList<QWidget *> shown = shownControls(page);
    for (QWidget *a : shown) {
        for (QWidget *b : shown) {
            // Comparing names reports a pair once, as "a / b" and not also as "b / a", and keeps a
            // control from being paired with itself. Siblings with the same name are therefore not
            // reported. Only siblings are compared, since their geometry shares one coordinate
            // system and a child normally lies over its parent.
            if (a->parentWidget() == b->parentWidget() && a->objectName() < b->objectName()
                && a->geometry().intersects(b->geometry()))
                pairs << a->objectName() + QStringLiteral(" / ") + b->objectName();
        }
    }
    return pairs;
}

// The shown controls of the page that reach outside the window.
QStringList outside(QWidget *window, QWidget *page)
{
    QStringList out;
    for (QWidget *control : shownControls(page)) {
        // Controls sit at different depths, so each position is converted to window coordinates
        // before the test. A control that ends exactly on the window's edge still counts as
        // inside.
        if (!window->rect().contains(QRect(control->mapTo(window, QPoint()), control->size())))
            out << control->objectName();
    }
    return out;
}

// How many rows of the view show, even in part.
int shownRows(QAbstractItemView *view)
{
    int rows = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        // Both rectangles are in viewport coordinates, so rows scrolled or laid out beyond the
        // visible area do not intersect it.
        if (view->visualRect(view->model()->index(row, 0)).intersects(view->viewport()->rect()))
            ++rows;
    }
    return rows;
}

// Free pixels between the control and its parent's right edge. QRect::right() is the last pixel
// inside, hence the extra 1: in a parent 380 wide, a control at 300 and 70 wide has right() 369,
// and 380 - 369 - 1 gives 10.
int rightMargin(const QWidget *control)
{
    return control->parentWidget()->width() - control->geometry().right() - 1;
}

} // namespace

class WindowSizeTest : public QObject {
    Q_OBJECT

public:
    // Runs before QTEST_MAIN builds the application object.
    static void initMain() { findTheBrowserPlugin(); }

private slots:
    void init();
    void cleanup();

    void opensAtItsFirstSizeAndRefusesLess_data();
    void opensAtItsFirstSizeAndRefusesLess();
    void pagesUseTheRoom_data();
    void pagesUseTheRoom();
    void listsShowMoreRows_data();
    void listsShowMoreRows();
    void gridKeepsItsRule();
    void bannerCrossesTheWholeWidth();
    void photoAndPreviewFillTheirArea();
    void noteShowsCentredAboveTheBottom();
    void restoredPosition_data();
    void restoredPosition();
    void sizeAndPlaceComeBackAfterARestart();
    void placeOnNoScreenFallsBackToTheFirstPosition_data();
    void placeOnNoScreenFallsBackToTheFirstPosition();

private:
    MainWindow &window() { return m_window->window(); }
    // The enum value is the index into PageNames, so a page added to Page needs its name at the
    // same position there.
    QWidget *page(Page page) { return m_window->find(PageNames[int(page)]); }
    // The same value selects the page in the stack, with no sign-in or click on the way.
    void showPage(Page page) { m_window->find<PageStack>("pageStack")->showAt(int(page)); }
    // Resizes the window and waits until the pages have followed.
    void resizeTo(QSize size);

    // Each test starts in an empty home folder: no size kept by another test, nor by the
    // person who runs them.
    std::unique_ptr<QTemporaryDir> m_home;
    // Declared after the folder so that it is destroyed before it, the same order as in cleanup().
    std::unique_ptr<DemoWindow> m_window;
};

void WindowSizeTest::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    useHomeFolder(m_home->path());
    // Stops the test before a window exists if the placement file would lie outside the temporary
    // folder; when init() fails, Qt Test does not run the test function.
    QVERIFY(windowPlacementPath().startsWith(m_home->path()));
    m_window = std::make_unique<DemoWindow>(demoSettings(unusedLoopbackPort()));
}

void WindowSizeTest::cleanup()
{
    m_window.reset();
    m_home.reset();
}

void WindowSizeTest::resizeTo(QSize size)
{
    window().resize(size);
    // Waits for exactly the size asked for, so pass nothing below FirstSize: the window would stop
    // at its minimum and this would time out.
    QTRY_COMPARE(m_window->find("pageStack")->size(), size);
}

void WindowSizeTest::opensAtItsFirstSizeAndRefusesLess_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("smaller both ways") << QSize(300, 500) << FirstSize;
    QTest::newRow("one less wide") << QSize(379, 640) << FirstSize;
    QTest::newRow("one less high") << QSize(380, 639) << FirstSize;
    // Each direction is limited by itself: the width rises from 200 to 380 while the height of 900
    // stays.
    QTest::newRow("narrower but higher") << QSize(200, 900) << QSize(380, 900);
    QTest::newRow("larger") << Grown << Grown;
}

void WindowSizeTest::opensAtItsFirstSizeAndRefusesLess()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, expected);
    QCOMPARE(window().size(), FirstSize);
    QCOMPARE(window().minimumSize(), FirstSize);
    QVERIFY(window().windowFlags() & Qt::WindowMaximizeButtonHint);
    // Resized directly rather than through resizeTo(), which would wait for the refused size.
    window().resize(asked);
    QTRY_COMPARE(window().size(), expected);
    QCOMPARE(m_window->find("pageStack")->size(), expected);
}

void WindowSizeTest::pagesUseTheRoom_data()
{
    QTest::addColumn<int>("shown");
    // Bars: across the whole width at any size. Right: keep their right margin.
    QTest::addColumn<QStringList>("bars");
    QTest::addColumn<QStringList>("right");
    QTest::newRow("login") << int(Page::Login) << QStringList{"headerRow", "footer"} << QStringList{"versionLabel"};
    QTest::newRow("categories") << int(Page::Categories) << QStringList{"header", "bannerStrip"}
                                << QStringList{"basketButton", "signOutLink", "historyLink", "quickOrderLink"};
    QTest::newRow("article list") << int(Page::ArticleList)
                                  << QStringList{"articleListToolBar", "recordNavigator", "disclaimerRow"}
                                  << QStringList{"refreshButton"};
    QTest::newRow("search results") << int(Page::SearchResults) << QStringList{"searchResultsToolBar"} << QStringList{};
    QTest::newRow("article detail") << int(Page::ArticleDetail) << QStringList{"detailToolBar"}
                                    << QStringList{"addToBasketButton"};
    QTest::newRow("basket") << int(Page::Basket)
                            << QStringList{"basketToolBar", "orderReferenceRow", "basketButtonRow", "basketStatusBar"}
                            << QStringList{"quickOrderLink", "orderButton", "orderReferenceEdit"};
    QTest::newRow("quick order") << int(Page::QuickOrder) << QStringList{"quickOrderToolBar"}
                                 << QStringList{"checkLinesButton"};
    QTest::newRow("history") << int(Page::History) << QStringList{"historyToolBar"} << QStringList{};
    QTest::newRow("order preview") << int(Page::OrderPreview) << QStringList{"previewToolBar", "senderRow"}
                                   << QStringList{"sendButton", "senderEmailEdit"};
    QTest::newRow("bought before") << int(Page::BoughtBefore) << QStringList{"boughtToolBar"} << QStringList{};
}

void WindowSizeTest::pagesUseTheRoom()
{
    QFETCH(int, shown);
    QFETCH(QStringList, bars);
    QFETCH(QStringList, right);
    showPage(Page(shown));
    QWidget *shownPage = page(Page(shown));
    // By name on this page: two pages have a "quickOrderLink".
    const auto control = [shownPage](const QString &name) {
        // A wrong name in the data ends the whole run with that name. QVERIFY cannot be used here
        // because it leaves with a plain return, and this lambda has to return a pointer.
        QWidget *found = shownPage->findChild<QWidget *>(name);
        if (!found)
            qFatal("no control named %s", qPrintable(name));
        return found;
    };
    QCOMPARE(outside(&window(), shownPage), QStringList());
    // Some controls may overlap by design, so the pairs at the first size serve as the reference
    // and not an empty set.
    const QSet<QString> overlappingFirst = overlaps(shownPage);
    QMap<QString, int> margins;
    for (const QString &name : std::as_const(right))
        margins[name] = rightMargin(control(name));

    resizeTo(Grown);
    QCOMPARE(shownPage->size(), Grown);
    QCOMPARE(outside(&window(), shownPage), QStringList());
    const QSet<QString> overlappingNow = overlaps(shownPage);
    // Set difference: only pairs that were not there before fail, while a pair that separates in
    // the larger window is accepted.
    QCOMPARE(overlappingNow - overlappingFirst, QSet<QString>());
    for (const QString &name : std::as_const(bars)) {
        QWidget *bar = control(name);
        // A bar may sit inside another container, so its left edge is taken relative to the page
        // and not to its parent.
        QCOMPARE(QRect(bar->mapTo(shownPage, QPoint()), bar->size()).left(), 0);
        QCOMPARE(bar->width(), Grown.width());
    }
    for (const QString &name : std::as_const(right))
        QCOMPARE(rightMargin(control(name)), margins[name]);

    // Back to the first size, every control is where it was built.
    resizeTo(FirstSize);
    // Stricter than when grown: the pairs must be the same in both directions, so a control that
    // did not move back shows up here.
    QCOMPARE(overlaps(shownPage), overlappingFirst);
    for (const QString &name : std::as_const(bars))
        QCOMPARE(control(name)->width(), FirstSize.width());
}

void WindowSizeTest::listsShowMoreRows_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("list");
    QTest::newRow("articles") << int(Page::ArticleList) << "articleList";
    QTest::newRow("search results") << int(Page::SearchResults) << "searchResultList";
    QTest::newRow("basket lines") << int(Page::Basket) << "basketList";
    QTest::newRow("quick order results") << int(Page::QuickOrder) << "quickOrderResultList";
    QTest::newRow("past orders") << int(Page::History) << "pastOrderList";
    QTest::newRow("bought before") << int(Page::BoughtBefore) << "boughtList";
}

void WindowSizeTest::listsShowMoreRows()
{
    QFETCH(int, shown);
    QFETCH(QString, list);
    showPage(Page(shown));
    QAbstractItemView *view = nullptr;
    // The lists come in two widget classes. The search by class gives null when the name belongs
    // to a QListWidget, and the other branch then fills that one.
    if (auto *items = window().findChild<ItemListView *>(list)) {
        items->beginUpdate();
        for (int i = 0; i < 60; ++i)
            items->items().add();
        items->endUpdate();
        view = items->view();
    } else {
        auto *widget = m_window->find<QListWidget>(list.toLatin1());
        for (int i = 0; i < 60; ++i)
            widget->addItem(QStringLiteral("Ligne %1\nseconde ligne").arg(i + 1));
        view = widget;
    }
    // Waits for the rows to be laid out. Counting too early would give 0, and any row in the grown
    // window would then pass as more.
    QTRY_VERIFY(shownRows(view) > 0);
    const int first = shownRows(view);
    // If all 60 rows already fitted, the grown window could not show more and the comparison below
    // could never succeed.
    QVERIFY2(first < 60, "the list must not show every row at the first size");

    resizeTo(Grown);
    QTRY_VERIFY2(shownRows(view) > first,
                 qPrintable(QStringLiteral("%1 rows at the first size, %2 grown").arg(first).arg(shownRows(view))));
    QCOMPARE(view->width(), Grown.width());
}

void WindowSizeTest::gridKeepsItsRule()
{
    showPage(Page::Categories);
    QWidget *grid = m_window->find("categoryGrid");
    QWidget *tile = m_window->find("networkCableTile");
    const QSize firstTile = tile->size();
    // One size mainly higher and one mainly wider, so the grid is checked against both directions
    // of growth.
    for (const QSize size : {Grown, QSize(1200, 700)}) {
        resizeTo(size);
        // The rule takes the outer frame, title bar included where there is one, while the
        // centring below uses the inner width.
        const QRect outer = window().frameGeometry();
        QCOMPARE(QSizeF(grid->size()), categoryGridSize(outer.width(), outer.height(), 130, 32));
        QCOMPARE(grid->y(), 130);
        // Integer division puts an odd spare pixel on the right: with 245 pixels to spare, x is
        // 122.
        QCOMPARE(grid->x(), (size.width() - grid->width()) / 2);
        // Three rows of three tiles, all alike, larger than at the first size.
        QTRY_VERIFY(tile->geometry().right() < m_window->find("fibreOpticsTile")->x());
        QVERIFY(tile->geometry().bottom() < m_window->find("audiovisualTile")->y());
        QCOMPARE(m_window->find("othersTile")->size(), tile->size());
        QVERIFY(tile->width() > firstTile.width() && tile->height() > firstTile.height());
    }
}

void WindowSizeTest::bannerCrossesTheWholeWidth()
{
    showPage(Page::Categories);
    auto *categories = m_window->find<CategoriesPage>("categoriesPage");
    auto *animation = m_window->find<QVariantAnimation>("bannerAnimation");
    // As a sign-in starts it.
    categories->restartBanner(window().frameGeometry().width());
    QCOMPARE(animation->startValue().toDouble(), window().frameGeometry().width() + 1.0);

    resizeTo(Grown);
    QWidget *strip = m_window->find("bannerStrip");
    // At 1000 high the strip starts at 968 and its 32 pixels reach the bottom edge.
    QCOMPARE(strip->geometry(), QRect(0, Grown.height() - 32, Grown.width(), 32));
    // It enters again from just beyond the new right edge, and still runs.
    QCOMPARE(animation->startValue().toDouble(), window().frameGeometry().width() + 1.0);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(m_window->find("waitingOrdersLink")->geometry(), strip->geometry());
    // The logo banner's sky goes on beside it, to both edges.
    const QImage header = m_window->find("header")->grab().toImage();
    for (const QPoint at : {QPoint(20, 60), QPoint(Grown.width() - 20, 60)}) {
        // Sampled 20 pixels in from each side, at x 20 and 780. Asking for clearly more blue than
        // red, and not one exact colour, leaves room for shading.
        const QColor sky = header.pixelColor(at);
        QVERIFY2(sky.blue() > sky.red() + 20, qPrintable(sky.name()));
    }
}

void WindowSizeTest::photoAndPreviewFillTheirArea()
{
    // The growth in each direction, 420 wide and 360 high, which the expected rectangles below add
    // to the sizes at FirstSize.
    const QSize grown = Grown - FirstSize;
    resizeTo(Grown);
    showPage(Page::ArticleDetail);
    // Its margins kept: 10 at the sides, 5 above the panel, which stays at the bottom.
    QWidget *photo = m_window->find("articlePhoto");
    QWidget *panel = m_window->find("articlePanel");
    // Grown, the photo is 780 by 739 and ends at 45 + 739 = 784. The panel starts at 429 + 360 =
    // 789, which leaves the gap of 5, and its 211 pixels end at 1000, the window's bottom.
    QCOMPARE(photo->geometry(), QRect(10, 45, 360 + grown.width(), 379 + grown.height()));
    QCOMPARE(panel->geometry(), QRect(10, 429 + grown.height(), 360 + grown.width(), 211));

    showPage(Page::ArticleList);
    QWidget *list = m_window->find("articleList");
    // The viewer leaves 10 pixels at the left and 22 at the top, and reaches the list's right and
    // bottom edges: with a list 800 wide it is 790 wide.
    QCOMPARE(m_window->find("photoViewer")->geometry(), QRect(10, 22, list->width() - 10, list->height() - 22));

    showPage(Page::OrderPreview);
    auto *preview = m_window->find<OrderPreviewPage>("orderPreviewPage");
    preview->showOrder(OrderMail{.document = QStringLiteral("<p>Commande</p><p>Cordialement</p>"), .number = "1"},
                       false, {}, {});
    QWidget *area = m_window->find("previewArea");
    QCOMPARE(area->geometry(), QRect(0, 120, Grown.width(), Grown.height() - 120));
    auto *view = window().findChild<QWebEngineView *>(QStringLiteral("orderPreview"));
    QVERIFY2(view, "the preview's browser did not load");
    // The browser's geometry is relative to the area that holds it, so filling it means starting
    // at 0, 0 and not at 120.
    QCOMPARE(view->geometry(), area->rect());
    // And it follows the window.
    resizeTo(QSize(600, 800));
    QCOMPARE(view->geometry(), QRect(0, 0, 600, 800 - 120));
}

void WindowSizeTest::noteShowsCentredAboveTheBottom()
{
    auto *note = m_window->find<NoteLabel>("noteLabel");
    // Returning to the first size after growing shows that the note's place follows the present
    // size. The gap below it is 50 at both heights: at 1000 its last row is 949, and 1000 - 949 -
    // 1 = 50.
    for (const QSize size : {FirstSize, Grown, FirstSize}) {
        resizeTo(size);
        note->flash(QStringLiteral("Ajouté au panier"));
        // Centred to the pixel that halving its width leaves.
        QVERIFY(qAbs(note->geometry().center().x() - size.width() / 2) <= 1);
        // As far above the bottom as on the first size, where it is placed at 560 and 30 high.
        QCOMPARE(size.height() - note->geometry().bottom() - 1, 640 - 590);
    }
}

void WindowSizeTest::restoredPosition_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<bool>("kept");
    const QRect laptop(0, 0, 1920, 1050);
    const QRect second(1920, 0, 1280, 1024);
    // The window would end at y 1100 on a screen 1050 high and is still kept: it need not fit
    // entirely.
    QTest::newRow("on the screen") << QRect(100, 100, 800, 1000) << QList<QRect>{laptop} << true;
    QTest::newRow("on the second screen") << QRect(2000, 50, 380, 640) << QList<QRect>{laptop, second} << true;
    QTest::newRow("the second screen unplugged") << QRect(2000, 50, 380, 640) << QList<QRect>{laptop} << false;
    // From x -300 and 800 wide, 500 pixels of the title bar remain on the screen.
    QTest::newRow("partly left of the screen, title bar reachable")
        << QRect(-300, 100, 800, 1000) << QList<QRect>{laptop} << true;
    // Most of the window would be visible, but its top edge lies 40 pixels above the screen, so
    // the place is refused.
    QTest::newRow("title bar above the screen") << QRect(100, -40, 800, 1000) << QList<QRect>{laptop} << false;
    QTest::newRow("below a screen made smaller")
        << QRect(100, 900, 380, 640) << QList<QRect>{QRect(0, 0, 1366, 738)} << false;
    QTest::newRow("no screen") << QRect(0, 0, 380, 640) << QList<QRect>{} << false;
}

void WindowSizeTest::restoredPosition()
{
    QFETCH(QRect, saved);
    QFETCH(QList<QRect>, screens);
    QFETCH(bool, kept);
    // The namespace is needed: inside the class the plain name means the test function itself,
    // which hides the free function.
    const std::optional<QPoint> position = solbargo::restoredPosition(saved, screens);
    QCOMPARE(position.has_value(), kept);
    if (kept)
        QCOMPARE(*position, saved.topLeft());
}

void WindowSizeTest::sizeAndPlaceComeBackAfterARestart()
{
    // Nothing is kept until the window is closed.
    QVERIFY(!QFile::exists(windowPlacementPath()));
    const QRect left(QPoint(40, 30), Grown);
    window().setGeometry(left);
    // The window system may apply the geometry later, and closing before that could keep an older
    // one.
    QTRY_COMPARE(window().geometry(), left);
    QVERIFY(window().close());
    QVERIFY(QFile::exists(windowPlacementPath()));

    // The new window is built before the assignment destroys the old one, so the placement it
    // reads must already have been written by close().
    m_window = std::make_unique<DemoWindow>(demoSettings(unusedLoopbackPort()));
    QCOMPARE(window().geometry(), left);
    QCOMPARE(m_window->find("pageStack")->size(), Grown);

    // Maximised: so again, and back to that size and place when no longer.
    window().showMaximized();
    // The maximised state must have arrived before close(), or the restart would have nothing of
    // it to bring back.
    QTRY_VERIFY(window().isMaximized());
    QVERIFY(window().close());
    m_window = std::make_unique<DemoWindow>(demoSettings(unusedLoopbackPort()));
    QTRY_VERIFY(window().isMaximized());
    // Leaving the maximised state brings back the earlier rectangle, so that one has to survive
    // the restart alongside the maximised state.
    window().showNormal();
    QTRY_COMPARE(window().geometry(), left);
}

void WindowSizeTest::placeOnNoScreenFallsBackToTheFirstPosition_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QSize>("expected");
    // Only the place is given up here: the saved 800 by 1000 is still used.
    QTest::newRow("on a screen unplugged since") << QRect(5000, 40, 800, 1000) << Grown;
    QTest::newRow("above the screen") << QRect(10, -500, 600, 700) << QSize(600, 700);
    // Both fall back: the window would end at x -700, left of the screen, and 200 by 300 is raised
    // to 380 by 640.
    QTest::newRow("smaller than the first size") << QRect(-900, 0, 200, 300) << FirstSize;
}

void WindowSizeTest::placeOnNoScreenFallsBackToTheFirstPosition()
{
    QFETCH(QRect, saved);
    QFETCH(QSize, expected);
    // The window from init() goes first, so the placement written next is the one the new window
    // starts from.
    m_window.reset();
    writeWindowPlacement(windowPlacementPath(), {saved, false});
    m_window = std::make_unique<DemoWindow>(demoSettings(unusedLoopbackPort()));
    QCOMPARE(window().size(), expected);
    // The fallback is worked out from the size the window ends up with, not the saved one, and
    // from the screen area left free by panels and docks.
    const QRect available = window().screen()->availableGeometry();
    QCOMPARE(window().pos(), firstPosition(expected, available));
}

QTEST_MAIN(WindowSizeTest)
#include "WindowSizeTest.moc"
