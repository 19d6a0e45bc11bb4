/*
 * Builds the sign-in page: login and password fields, the connect button, links made of underlined
 * labels, and a lower block with the activity indicator, the web site link and a picture card.
 * Places are fixed for a page 380 wide and 640 high. Its buttons and links are connected here, as
 * they are created, and the two fields share one helper so that they look and behave alike. The
 * web site caption is read from the settings, which must therefore be loaded before this runs.
 */
#include "FormBuilding.h"
#include "NamedColours.h"
#include "TFormMain.h"
#include "widgets/TabControl.h"
#include "widgets/ActivityIndicator.h"
#include "widgets/FocusOutOnReturn.h"
#include "widgets/PasswordEditButton.h"
#include "widgets/PictureShape.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace solbargo {

using namespace building;

namespace {

// The echo mode is left to the caller, because only one of the two fields hides its text.
QLineEdit *makeLoginEdit(QWidget *page, const char *name, const QString &prompt, const QRect &geometry)
{
    auto *edit = named(new QLineEdit(page), name, geometry);
    edit->setPlaceholderText(prompt);
    setTextLook(edit, {.bold = true, .colour = cla::Yellow});
    // Asks an on-screen keyboard not to suggest or complete words, which would get in the way of
    // names and passwords.
    edit->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhPreferLatin);
    FocusOutOnReturn::attach(edit);
    return edit;
}

} // namespace

void TFormMain::buildLoginPage()
{
    TabItem1 = makeLayout(TabControl1, "TabItem1", TabControl1->rect());

    Layout2 = makeLayout(TabItem1, "Layout2", {0, 0, 380, 50});
    Label1 = makeLabel(Layout2, "Label1", QStringLiteral("V2.15"), {243, 0, 127, 50},
                       Qt::AlignRight | Qt::AlignVCenter);
    // Created with no width, because the width depends on the text and font and is set just below.
    Label2 = makeLabel(Layout2, "Label2", QStringLiteral("Qui sommes nous ?"), {10, 0, 0, 50},
                       Qt::AlignLeft | Qt::AlignVCenter,
                       {.bold = true, .colour = cla::Aqua, .underline = true});
    // Measured after the bold look has been applied. The label then ends with its words, so a tap
    // on the empty part of the row does not open the link.
    Label2->resize(Label2->sizeHint().width(), 50);
    Label2->setCursor(Qt::PointingHandCursor);
    onTap(Label2, &TFormMain::Label2Click);

    Circle16 = named(new PictureShape(PictureShape::Shape::Circle, sharedPicture(Picture::LogoMark), TabItem1),
                     "Circle16", {0, 88, 380, 73});
    Circle1 = named(new PictureShape(PictureShape::Shape::Circle, sharedPicture(Picture::User), TabItem1),
                    "Circle1", {24, 168, 50, 50});
    Edit1 = makeLoginEdit(TabItem1, "Edit1", QStringLiteral("Login"), {95, 174, 250, 30});
    // The login field gets this button too, although its text is not hidden here.
    PasswordEditButton2 = new PasswordEditButton(Edit1, {28, 26});
    PasswordEditButton2->setObjectName(QStringLiteral("PasswordEditButton2"));

    Circle2 = named(new PictureShape(PictureShape::Shape::Circle, sharedPicture(Picture::Padlock), TabItem1),
                    "Circle2", {24, 240, 50, 50});
    edtPassword = makeLoginEdit(TabItem1, "edtPassword", QStringLiteral("Mot de passe"), {95, 245, 250, 30});
    edtPassword->setEchoMode(QLineEdit::Password);
    PasswordEditButton1 = new PasswordEditButton(edtPassword, {9, 26});
    PasswordEditButton1->setObjectName(QStringLiteral("PasswordEditButton1"));

    Button1 = named(new QPushButton(QStringLiteral("Se Connecter"), TabItem1), "Button1", {101, 312, 177, 40});
    setTextLook(Button1, {.bold = true});
    Button1->setCursor(Qt::PointingHandCursor);
    onClick(Button1, &TFormMain::Button1Click);

    Label11 = makeLabel(TabItem1, "Label11", QStringLiteral("Je souhaite devenir client"), {0, 376, 380, 17},
                        Qt::AlignCenter, {.bold = true, .colour = cla::Yellow, .underline = true});
    onTap(Label11, &TFormMain::Label11Click);
    Label13 = makeLabel(TabItem1, "Label13", QStringLiteral("Continuer sans compte"), {0, 416, 380, 17},
                        Qt::AlignCenter, {.bold = true, .colour = cla::Aqua, .underline = true});
    onTap(Label13, &TFormMain::Label13Click);

    // What follows is placed relative to this block, so Circle3 at 54 stands at 448 + 54 = 502 on
    // the page.
    Layout9 = makeLayout(TabItem1, "Layout9", {0, 448, 380, 192});
    AniIndicator1 = named(new ActivityIndicator(Layout9), "AniIndicator1", {0, 6, 380, 50});
    Circle3 = named(new PictureShape(PictureShape::Shape::Circle, sharedPicture(Picture::LocationPin), Layout9),
                    "Circle3", {24, 54, 50, 50});
    // Spans the full width and covers the lower part of Circle3, from 87 to 104. Being created
    // later it lies on top, so a tap there goes to the link.
    Label3 = makeLabel(Layout9, "Label3", m_settings.webSiteCaption, {0, 87, 380, 17}, Qt::AlignCenter,
                       {.bold = true, .colour = cla::WebSiteGreen, .underline = true});
    Label3->setCursor(Qt::PointingHandCursor);
    onTap(Label3, &TFormMain::Label3Click);
    RoundRect1 = named(new PictureShape(PictureShape::Shape::RoundRect, sharedPicture(Picture::MakerCard), Layout9),
                       "RoundRect1", {5, 128, 370, 59});
}

} // namespace solbargo
