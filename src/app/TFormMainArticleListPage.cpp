/*
 * Builds the article list page from top to bottom: toolbar, navigator, search hint, list and
 * footer. Positions are fixed for a page of 380 x 640, so changing one height means moving what
 * lies below it. The controls are created first and connectCatalogueHandlers then attaches the
 * list and navigator to their handlers.
 */
#include "FormBuilding.h"
#include "NamedColours.h"
#include "TFormMain.h"
#include "widgets/TabControl.h"
#include "list/ItemLayouts.h"
#include "list/ItemListView.h"
#include "widgets/ActivityIndicator.h"
#include "widgets/ImageView.h"
#include "widgets/RecordNavigator.h"
#include "widgets/Shadow.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace solbargo {

using namespace building;

namespace {

// A hidden image that only carries a picture for the list items.
ImageView *makePictureHolder(QWidget *list, const char *name, Picture picture)
{
    auto *holder = named(new ImageView(list), name, {0, 0, 50, 50});
    holder->setPicture(sharedPicture(picture));
    // Without an explicit hide, Qt would show this child along with the list and it would cover
    // the list's top left corner.
    holder->hide();
    return holder;
}

} // namespace

void TFormMain::buildArticleListPage()
{
    TabItem2 = makeLayout(TabControl1, "TabItem2", TabControl1->rect());

    ToolBar1 = makeToolBar(TabItem2, "ToolBar1", {0, 0, 380, 48});
    Button3 = makeToolButton(ToolBar1, "Button3", Picture::Back, {0, 0, 48, 48});
    onClick(Button3, &TFormMain::Button3Click);
    Label19 = makeLabel(ToolBar1, "Label19", QStringLiteral("Stock Articles"), {48, 0, 284, 48},
                        Qt::AlignCenter, {.pixelSize = 24, .bold = true});
    Label19->setGraphicsEffect(makeShadow(Label19));
    Button2 = makeToolButton(ToolBar1, "Button2", Picture::Refresh, {332, 0, 48, 48});
    onClick(Button2, &TFormMain::Button2Click);

    BindNavigator1 = named(new RecordNavigator(TabItem2), "BindNavigator1", {0, 48, 380, 34});
    Label4 = makeLabel(TabItem2, "Label4", QStringLiteral("   Saisir le texte à rechercher"), {0, 85, 380, 21},
                       Qt::AlignLeft | Qt::AlignVCenter, {.colour = cla::Aqua});

    // The heights add up without overlap: the hint ends at 85 + 21 = 106, where the list starts,
    // and the list ends at 106 + 511 = 617, where Layout4 starts.
    ListView1 = named(new ItemListView(articleItemLayout(), true, TabItem2), "ListView1", {0, 106, 380, 511});
    AniIndicator2 = named(new ActivityIndicator(ListView1), "AniIndicator2", {119, 90, 142, 331});
    AniIndicator2->hide();
    // A child of the list, so its coordinates are relative to the list and it lies over the items;
    // a tap hides it and drops its picture.
    Image1 = named(new ImageView(ListView1), "Image1", {10, 22, 370, 489});
    onTap(Image1, &TFormMain::Image1Click);
    ImageRAD = makePictureHolder(ListView1, "ImageRAD", Picture::CameraPhotos);
    ImagePDF = makePictureHolder(ListView1, "ImagePDF", Picture::PdfDocument);
    ImageNOPH = makePictureHolder(ListView1, "ImageNOPH", Picture::CameraCrossed);
    // Must follow the creation of ListView1 and BindNavigator1, whose signals it connects.
    connectCatalogueHandlers();

    Layout4 = makeLayout(TabItem2, "Layout4", {0, 617, 380, 23});
    Label5 = makeLabel(Layout4, "Label5", QStringLiteral("Photos non contractuelles"), {0, 0, 380, 23},
                       Qt::AlignCenter, {.colour = cla::Aqua});
}

} // namespace solbargo
