/*
 * Builds the article detail page: a bar with the two buttons that leave it, a large photo, and a
 * panel with the article's texts and the quantity. The widgets hold no article yet:
 * ShowArticleDetail fills them from a list row, and AddBasketLine or UpdateBasketLine reads them
 * back. The bar's buttons are connected in connectBasketHandlers, so the page has to be built
 * first.
 */
#include "FormBuilding.h"
#include "NamedColours.h"
#include "TFormMain.h"
#include "widgets/TabControl.h"
#include "widgets/FocusOutOnReturn.h"
#include "widgets/ImageView.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace solbargo {

using namespace building;

void TFormMain::buildDetailPage()
{
    TabItem4 = makeLayout(TabControl1, "TabItem4", TabControl1->rect());

    ToolBar2 = makeToolBar(TabItem4, "ToolBar2", {0, 0, 380, 40});
    Button4 = makeToolButton(ToolBar2, "Button4", Picture::Clear, {0, 0, 41, 40});
    CornerButton1 = named(new QPushButton(QStringLiteral("AJOUTER AU PANIER"), ToolBar2), "CornerButton1",
                          {224, 0, 146, 40});
    CornerButton1->setProperty("corner", true);
    setTextLook(CornerButton1, {.pixelSize = 13, .bold = true});

    Image2 = named(new ImageView(TabItem4), "Image2", {10, 45, 360, 379});
    // The detail picture closes the list's photo viewer, as a tap on the viewer does.
    onTap(Image2, &TFormMain::Image1Click);

    Panel6 = named(new QFrame(TabItem4), "Panel6", {10, 429, 360, 211});
    Panel6->setProperty("callout", true);
    // The object name doubles as the first text, which ShowArticleDetail replaces. Label10 is not
    // touched there, so it gets its lasting caption below.
    const auto centred = [this](const char *name, int y, int height, TextLook look) {
        return makeLabel(Panel6, name, QLatin1String(name), {0, y, 360, height}, Qt::AlignCenter, look);
    };
    Label6 = centred("Label6", 32, 22, {.pixelSize = 13, .bold = true, .colour = cla::Yellow});
    // Made without the helper because it is inset by 10 on each side and may wrap a long
    // designation.
    Label7 = makeLabel(Panel6, "Label7", QStringLiteral("Label7"), {10, 56, 340, 25}, Qt::AlignCenter,
                       {.pixelSize = 11, .bold = true, .colour = cla::Yellow});
    Label7->setWordWrap(true);
    Label8 = centred("Label8", 88, 22, {.pixelSize = 13, .bold = true, .colour = cla::Antiquewhite});
    Label9 = centred("Label9", 112, 22, {.pixelSize = 13, .bold = true, .colour = cla::Antiquewhite});
    Label10 = centred("Label10", 138, 22, {.pixelSize = 16, .bold = true, .colour = cla::Aquamarine});
    Label10->setText(QStringLiteral("Quantité"));

    SpinBox1 = named(new QSpinBox(Panel6), "SpinBox1", {80, 160, 200, 22});
    // The lower bound also protects ShowArticleDetail: a quantity that reads as 0 is shown as 1.
    SpinBox1->setRange(1, 10000);
    SpinBox1->setValue(1);
    SpinBox1->setSingleStep(1);
    SpinBox1->setAlignment(Qt::AlignCenter);
    FocusOutOnReturn::attach(SpinBox1);
}

} // namespace solbargo
