/*
 * Builds the mail page as a tab of TabControl1: a tool bar, a row for the sender's address, and a
 * web view below them. The widgets are kept in the form's members, so that other methods can read
 * the address and fill the view. Button6 gets its handler here, but Circle14 gets its own in
 * connectOrderHandlers, so this page has to be built before that runs.
 */
#include "FormBuilding.h"
#include "NamedColours.h"
#include "TFormMain.h"
#include "widgets/MissingPictureSizing.h"
#include "widgets/TabControl.h"
#include "widgets/PictureShape.h"
#include "widgets/Shadow.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWebEngineView>

namespace solbargo {

using namespace building;

void TFormMain::buildMailPage()
{
    TabItem6 = makeLayout(TabControl1, "TabItem6", TabControl1->rect());

    ToolBar4 = makeToolBar(TabItem6, "ToolBar4", {0, 0, 380, 48});
    Label12 = makeLabel(ToolBar4, "Label12", QStringLiteral("Email"), {5, 5, 370, 38}, Qt::AlignCenter,
                        {.pixelSize = 24, .bold = true});
    Label12->setGraphicsEffect(makeShadow(Label12));
    Button6 = makeToolButton(ToolBar4, "Button6", Picture::Clear, {0, 0, 54, 48});
    onClick(Button6, &TFormMain::Button6Click);
    Circle14 = named(new PictureShape(PictureShape::Shape::Circle, sharedPicture(Picture::PaperPlane), ToolBar4),
                     "Circle14", {326, 5, 54, 38});
    Circle14->setCursor(Qt::PointingHandCursor);

    Layout17 = makeLayout(TabItem6, "Layout17", {0, 48, 380, 50});
    Label16 = makeLabel(Layout17, "Label16", QStringLiteral("Votre adresse Email"), {5, 3, 125, 44},
                        Qt::AlignLeft | Qt::AlignVCenter, {.bold = true, .colour = cla::Aqua});
    Label16->setWordWrap(true);
    SendFromEdit = named(new QLineEdit(Layout17), "SendFromEdit", {133, 3, 244, 44});
    SendFromEdit->setPlaceholderText(QStringLiteral("prenom.nom@exemple.fr"));

    // The row starts under the 48 pixels of the tool bar and is 50 high, so the view starts at 48
    // + 50 = 98.
    Layout8 = makeLayout(TabItem6, "Layout8", {0, 98, 380, 542});
    WebBrowser1 = named(new QWebEngineView(Layout8), "WebBrowser1", {0, 0, 380, 542});
    // Done once here, before ShowOrderPreview gives the view an order.
    sizeMissingPicturesToTheirText(WebBrowser1->page());
}

} // namespace solbargo
