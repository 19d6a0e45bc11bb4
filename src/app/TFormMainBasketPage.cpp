/*
 * Builds the basket page from fixed rectangles on a 380 wide page: title bar, order reference,
 * delivery address, line list, two buttons and a status line, stacked without gaps from 0 to 640.
 * Only Button5 is connected here. The list and Button7 get their handlers in
 * connectBasketHandlers, and the address widgets in connectAddressHandlers, so the page must be
 * built before those run. The list starts empty, and its rows come from AddBasketLine.
 */
#include "FormBuilding.h"
#include "NamedColours.h"
#include "TFormMain.h"
#include "widgets/TabControl.h"
#include "list/ItemLayouts.h"
#include "list/ItemListView.h"
#include "widgets/FocusOutOnReturn.h"
#include "widgets/ImageView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace solbargo {

using namespace building;

namespace {

// Only the horizontal place varies. With x at 15 and 205 and a width of 160, the pair leaves 15 at
// each side of the 380 wide row and 30 between.
QPushButton *makeBasketButton(QWidget *parent, const char *name, const QString &text, int x)
{
    auto *button = named(new QPushButton(text, parent), name, {x, 10, 160, 30});
    setTextLook(button, {.pixelSize = 11, .bold = true, .colour = cla::Chartreuse});
    return button;
}

} // namespace

void TFormMain::buildBasketPage()
{
    TabItem5 = makeLayout(TabControl1, "TabItem5", TabControl1->rect());

    ToolBar3 = makeToolBar(TabItem5, "ToolBar3", {0, 0, 380, 40});
    Label14 = makeLabel(ToolBar3, "Label14", QStringLiteral("Panier"), {0, 0, 340, 40}, Qt::AlignCenter,
                        {.pixelSize = 20, .bold = true});
    Button5 = makeToolButton(ToolBar3, "Button5", Picture::Clear, {0, 0, 40, 40});
    onClick(Button5, &TFormMain::Button5Click);

    const TextLook rowCaption{.pixelSize = 13, .bold = true, .colour = cla::Aqua};
    Layout18 = makeLayout(TabItem5, "Layout18", {0, 40, 380, 50});
    Label17 = makeLabel(Layout18, "Label17", QStringLiteral("Réf. de commande"), {5, 3, 130, 44},
                        Qt::AlignLeft | Qt::AlignVCenter, rowCaption);
    RefCommande = named(new QLineEdit(Layout18), "RefCommande", {138, 3, 239, 44});
    RefCommande->setPlaceholderText(QStringLiteral("Votre.Numéro.de.Commande"));
    setTextLook(RefCommande, {.pixelSize = 13});
    FocusOutOnReturn::attach(RefCommande);

    // The caption, button and combo share this parent so that Circle9Click can hide the whole row
    // with one call.
    Layout10 = makeLayout(TabItem5, "Layout10", {0, 90, 380, 50});
    Label18 = makeLabel(Layout10, "Label18", QStringLiteral("Adresse Livraison"), {5, 3, 125, 44},
                        Qt::AlignLeft | Qt::AlignVCenter, rowCaption);
    Button9 = makeToolButton(Layout10, "Button9", Picture::Clear, {130, 9, 32, 32});
    ComboAddrLiv = named(new QComboBox(Layout10), "ComboAddrLiv", {162, 3, 208, 44});
    // An editable combo is what has a line edit; connectAddressHandlers and ComboAddrLivChange use
    // it without testing for null.
    ComboAddrLiv->setEditable(true);
    // A typed address stays in the edit field and is not added to the entries on Return.
    ComboAddrLiv->setInsertPolicy(QComboBox::NoInsert);
    ComboAddrLiv->setCurrentIndex(-1);
    setTextLook(ComboAddrLiv, {.pixelSize = 13});

    ListPanier = named(new ItemListView(basketLineLayout(), false, TabItem5), "ListPanier", {0, 140, 380, 428});
    // Never shown itself: it holds the bin picture whose address AddBasketLine gives to each new
    // line, so it has to exist before a line is added.
    Image3 = named(new ImageView(ListPanier), "Image3", {0, 0, 50, 50});
    Image3->setPicture(sharedPicture(Picture::DeleteBin));
    Image3->hide();

    GridPanelLayout2 = makeLayout(TabItem5, "GridPanelLayout2", {0, 568, 380, 50});
    Button7 = makeBasketButton(GridPanelLayout2, "Button7", QStringLiteral("Vider le panier"), 15);
    Button8 = makeBasketButton(GridPanelLayout2, "Button8", QStringLiteral("COMMANDER"), 205);

    StatusBar1 = named(new QFrame(TabItem5), "StatusBar1", {0, 618, 380, 22});
    StatusBar1->setProperty("statusbar", true);
    // The caption is a placeholder until Circle9Click or a deletion writes the line count.
    Label15 = makeLabel(StatusBar1, "Label15", QStringLiteral("Label15"), {0, 0, 380, 22}, Qt::AlignCenter);
}

} // namespace solbargo
