/*
 * Builds the category page: a logo banner, a grid of nine tiles, the round basket button and a
 * strip that slides across the bottom. One table describes the tiles, and a double loop creates
 * each tile, connects its tap and stores its parts in the form's members. The tap handlers read
 * the captions stored here, and Circle9's picture is also used in the rows of the article list and
 * the basket, so this page must be built before those are filled.
 */
#include "FormBuilding.h"
#include "TFormMain.h"
#include "widgets/TabControl.h"
#include "widgets/CategoryTile.h"
#include "widgets/PictureShape.h"

#include <QGridLayout>
#include <QLabel>
#include <QVariantAnimation>

namespace solbargo {

using namespace building;

namespace {

// One pass of the sliding strip, in milliseconds.
constexpr int BannerLoopMs = 10'000;

struct TileDesign {
    const char *panel;
    const char *circle;
    const char *caption;
    const char *text;
    Picture picture;
    // A member function of the form, so each tile can name its own handler in the table and the
    // loop needs no case by tile.
    void (TFormMain::*handler)(QObject *);
    // The two defaults let most rows of the table stop at the handler; only Panel3 and Panel9 give
    // more.
    int captionHeight = 26;
    // Zero leaves the caption with the look CategoryTile gave it.
    int captionPixelSize = 0;
};

} // namespace

void TFormMain::buildCategoriesPage()
{
    TabItem3 = makeLayout(TabControl1, "TabItem3", TabControl1->rect());

    Layout5 = makeLayout(TabItem3, "Layout5", {0, 0, 380, 130});
    Rectangle3 = named(new PictureShape(PictureShape::Shape::Rectangle, sharedPicture(Picture::LogoSlogan), Layout5),
                       "Rectangle3", {0, 0, 380, 130});

    // Fills the space between the banner and the bottom strip: 130 + 478 = 608, where Layout6
    // begins.
    GridPanelLayout1 = makeLayout(TabItem3, "GridPanelLayout1", {0, 130, 380, 478});
    auto *grid = new QGridLayout(GridPanelLayout1);
    // Each panel keeps 10 clear on its left, right, top and bottom.
    grid->setContentsMargins(10, 10, 10, 10);
    // Two neighbouring panels, each with 10 clear, stand 20 apart. Across the 380 this leaves 380
    // - 20 - 40 = 320 for three columns, or about 106 each.
    grid->setSpacing(20);
    // Laid out as seen on the screen, row by row; the numbers in the names do not follow that
    // order.
    const TileDesign tiles[3][3] = {
        {{"Panel1", "Circle4", "Text1", "Câble réseau", Picture::CategoryNetworkCable, &TFormMain::Circle4Click},
         {"Panel2", "Circle5", "Text2", "Fibre optique", Picture::CategoryFibre, &TFormMain::Circle5Click},
         {"Panel3", "Circle6", "Text3", "Electricité", Picture::CategoryElectrical, &TFormMain::Circle6Click, 32}},
        {{"Panel8", "Circle11", "Text9", "Audiovisuel", Picture::CategoryAudiovisual, &TFormMain::Circle11Click},
         {"Panel4", "Circle7", "Text4", "Connectivité", Picture::CategoryConnectivity, &TFormMain::Circle7Click},
         {"Panel7", "Circle10", "Text8", "Multimédia", Picture::CategoryMultimedia, &TFormMain::Circle10Click}},
        {{"Panel5", "Circle8", "Text5", "Réseau", Picture::CategoryNetwork, &TFormMain::Circle8Click},
         {"Panel9", "Circle12", "Text10", "Vidéosurveillance", Picture::CategoryVideoSurveillance, &TFormMain::Circle12Click, 26, 11},
         {"Panel10", "Circle13", "Text11", "Autres", Picture::CategoryOthers, &TFormMain::Circle13Click}},
    };
    // These three lists hold the members' addresses in the same row by row order as the table.
    // Moving a tile means moving its entry in all of them, or a handler would read the caption of
    // another tile.
    CategoryTile **panels[] = {&Panel1, &Panel2, &Panel3, &Panel8, &Panel4, &Panel7, &Panel5, &Panel9, &Panel10};
    PictureShape **circles[] = {&Circle4, &Circle5, &Circle6, &Circle11, &Circle7, &Circle10, &Circle8, &Circle12, &Circle13};
    QLabel **captions[] = {&Text1, &Text2, &Text3, &Text9, &Text4, &Text8, &Text5, &Text10, &Text11};
    for (int row = 0; row < 3; ++row) {
        grid->setRowStretch(row, 1);
        // The row number also serves as the column number, which holds only while the grid is as
        // wide as it is high.
        grid->setColumnStretch(row, 1);
        for (int column = 0; column < 3; ++column) {
            const TileDesign &design = tiles[row][column];
            auto *tile = new CategoryTile(sharedPicture(design.picture), QString::fromUtf8(design.text),
                                          design.captionHeight, GridPanelLayout1);
            tile->setObjectName(QLatin1String(design.panel));
            tile->circle()->setObjectName(QLatin1String(design.circle));
            tile->caption()->setObjectName(QLatin1String(design.caption));
            if (design.captionPixelSize > 0)
                setTextLook(tile->caption(), {.pixelSize = design.captionPixelSize, .bold = true});
            grid->addWidget(tile, row, column);
            onTap(tile->circle(), design.handler);
            // For example, row 1, column 0 gives 3: Panel8, Circle11 and Text9, the names in that
            // row of the table.
            const int at = row * 3 + column;
            *panels[at] = tile;
            *circles[at] = tile->circle();
            *captions[at] = tile->caption();
        }
    }

    // Over the logo banner, so it may reach below it.
    Circle9 = named(new PictureShape(PictureShape::Shape::Circle, sharedPicture(Picture::Basket), TabItem3),
                    "Circle9", {328, 92, 40, 40});
    // Its lower edge, 92 + 40 = 132, passes the banner's 130. It stays visible there because it
    // was created after the banner and the grid and so lies above both. Its tap is connected in
    // connectBasketHandlers.
    Circle9->setCursor(Qt::PointingHandCursor);

    Layout6 = makeLayout(TabItem3, "Layout6", {0, 608, 380, 32});
    Rectangle2 = named(new PictureShape(PictureShape::Shape::Rectangle, sharedPicture(Picture::Banner), Layout6),
                       "Rectangle2", {0, 0, 380, 32});
    // Owned by the strip it moves, so the two are destroyed together.
    FloatAnimation1 = new QVariantAnimation(Rectangle2);
    FloatAnimation1->setObjectName(QStringLiteral("FloatAnimation1"));
    FloatAnimation1->setDuration(BannerLoopMs);
    // A count of -1 repeats without end.
    FloatAnimation1->setLoopCount(-1);
    FloatAnimation1->setEasingCurve(QEasingCurve::Linear);
    // Travels 1270 pixels in 10 seconds, or 127 a second. The strip starts far to the right of the
    // 380 wide parent, which clips it, so it comes into view only after about 5.5 seconds. At -185
    // it jumps back to the start.
    FloatAnimation1->setStartValue(1085.0);
    FloatAnimation1->setEndValue(-185.0);
    connect(FloatAnimation1, &QVariantAnimation::valueChanged, Rectangle2,
            [this](const QVariant &x) { Rectangle2->move(qRound(x.toDouble()), 0); });
    FloatAnimation1->start();
}

} // namespace solbargo
