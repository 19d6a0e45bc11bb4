/*
 * Builds the sign-in page and turns what the user does there into signals; it checks no
 * credentials and opens no address itself. Return in the password field and the button both go
 * through requestSignIn, while the links emit openAddressRequested with an address taken from the
 * deployment settings. The owner drives the fields through setLogin, focusFirstEmptyField,
 * clearPassword and startAgain. Controls are placed on a page of 380 by 640, then anchorControls
 * says how each follows the window and resizeEvent applies it.
 */
#include "app/pages/LoginPage.h"

#include "app/Colours.h"
#include "app/pages/PageBuilding.h"
#include "app/widgets/ActivityIndicator.h"
#include "app/widgets/PictureShape.h"
#include "app/widgets/ReturnKey.h"
#include "app/widgets/RevealButton.h"
#include "app/widgets/TapFilter.h"
#include "common/DeploymentSettings.h"
#include "common/SolbargoVersion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace solbargo {

using namespace building;

namespace {

// Both fields come from here so that they share one look and the same keyboard hints; the password
// field adds its hidden mode afterwards.
QLineEdit *makeLoginEdit(QWidget *page, const char *name, const QString &prompt, const QRect &geometry)
{
    auto *edit = named(new QLineEdit(page), name, geometry);
    edit->setPlaceholderText(prompt);
    setTextLook(edit, {.bold = true, .colour = colour::Yellow});
    // This call replaces the whole set of hints, so it has to come before setEchoMode, which adds
    // hints of its own for a hidden field.
    edit->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhPreferLatin);
    return edit;
}

PictureShape *makePicture(QWidget *parent, const char *name, PictureShape::Shape shape, Picture picture,
                          const QRect &geometry)
{
    return named(new PictureShape(shape, picture, parent), name, geometry);
}

} // namespace

LoginPage::LoginPage(const DeploymentSettings &settings, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loginPage"));
    // Makes a label behave as a link. Only this constructor uses it, but the connection it makes
    // lasts as long as the label's tap filter and the page.
    const auto link = [this](QLabel *label, const QString &address) {
        label->setCursor(Qt::PointingHandCursor);
        connect(TapFilter::attach(label), &TapFilter::tapped, this,
                [this, address] { emit openAddressRequested(address); });
    };

    m_headerRow = makeContainer(this, "headerRow", {0, 0, 380, 50});
    m_versionLabel = makeLabel(m_headerRow, "versionLabel", QString::fromLatin1(CustomerVersion), {243, 0, 127, 50},
                               Qt::AlignRight | Qt::AlignVCenter);
    // Made with a width of 0, as the width depends on the translated text and is set just below.
    m_aboutUsLink =
        makeLabel(m_headerRow, "aboutUsLink", tr("Qui sommes nous ?"), {10, 0, 0, 50}, Qt::AlignLeft | Qt::AlignVCenter,
                  {.bold = true, .colour = colour::Aqua, .underline = true});
    // Fitted to the text, so that the empty part of the header beside the words does not act as a
    // link.
    m_aboutUsLink->resize(m_aboutUsLink->sizeHint().width(), 50);
    link(m_aboutUsLink, settings.presentationVideoUrl);

    m_logoMark = makePicture(this, "logoMark", PictureShape::Shape::Circle, Picture::LogoMark, {0, 88, 380, 73});
    m_userIcon = makePicture(this, "userIcon", PictureShape::Shape::Circle, Picture::User, {24, 168, 50, 50});
    m_loginEdit = makeLoginEdit(this, "loginEdit", tr("Login"), {95, 174, 250, 30});
    m_loginEdit->setAccessibleName(tr("Login"));
    focusOutOnReturn(m_loginEdit);
    m_loginRevealButton = new RevealButton(m_loginEdit, {28, 26});
    m_loginRevealButton->setObjectName(QStringLiteral("loginRevealButton"));
    m_loginRevealButton->setAccessibleName(tr("Afficher le login"));

    m_padlockIcon = makePicture(this, "padlockIcon", PictureShape::Shape::Circle, Picture::Padlock, {24, 240, 50, 50});
    m_passwordEdit = makeLoginEdit(this, "passwordEdit", tr("Mot de passe"), {95, 245, 250, 30});
    // Only the display is hidden: text() still returns what was typed, and requestSignIn relies on
    // that.
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setAccessibleName(tr("Mot de passe"));
    // Return in the password field signs in, as the button does.
    onReturn(m_passwordEdit, [this] { requestSignIn(); });
    m_passwordRevealButton = new RevealButton(m_passwordEdit, {9, 26});
    m_passwordRevealButton->setObjectName(QStringLiteral("passwordRevealButton"));
    m_passwordRevealButton->setAccessibleName(tr("Afficher le mot de passe"));

    m_signInButton = named(new QPushButton(tr("Se Connecter"), this), "signInButton", {101, 312, 177, 40});
    setTextLook(m_signInButton, {.bold = true});
    m_signInButton->setCursor(Qt::PointingHandCursor);
    connect(m_signInButton, &QPushButton::clicked, this, &LoginPage::requestSignIn);

    m_becomeCustomerLink = makeLabel(this, "becomeCustomerLink", tr("Je souhaite devenir client"), {0, 376, 380, 17},
                                     Qt::AlignCenter, {.bold = true, .colour = colour::Yellow, .underline = true});
    link(m_becomeCustomerLink, settings.contactFormUrl);
    m_guestLink = makeLabel(this, "guestLink", tr("Continuer sans compte"), {0, 416, 380, 17}, Qt::AlignCenter,
                            {.bold = true, .colour = colour::Aqua, .underline = true});
    // Guest access has a signal of its own and reads neither field, so whatever is typed in them
    // does not matter.
    connect(TapFilter::attach(m_guestLink), &TapFilter::tapped, this, &LoginPage::continueAsGuestRequested);

    // Ends at 448 + 192 = 640, the bottom of the page. Its children are placed relative to it: the
    // site link at 87 shows at 535 on the page.
    m_footer = makeContainer(this, "footer", {0, 448, 380, 192});
    // Turns for as long as the page is shown.
    m_loginActivityIndicator = named(new ActivityIndicator(m_footer), "loginActivityIndicator", {0, 6, 380, 50});
    m_locationPin =
        makePicture(m_footer, "locationPin", PictureShape::Shape::Circle, Picture::LocationPin, {24, 54, 50, 50});
    m_locationPin->hide();
    m_webSiteLink = makeLabel(m_footer, "webSiteLink", settings.webSiteCaption, {0, 87, 380, 17}, Qt::AlignCenter,
                              {.bold = true, .colour = colour::WebSiteGreen, .underline = true});
    link(m_webSiteLink, settings.webSiteUrl);
    m_makerCard =
        makePicture(m_footer, "makerCard", PictureShape::Shape::RoundRect, Picture::MakerCard, {5, 128, 370, 59});
    anchorControls();
}

void LoginPage::anchorControls()
{
    using A = PageAnchors::Across;
    using D = PageAnchors::Down;
    // The form and its links keep the middle of the page, the header and footer its edges.
    m_anchors.add(m_headerRow, A::Stretch);
    m_anchors.add(m_versionLabel, A::Right);
    m_anchors.add({m_logoMark, m_userIcon, m_loginEdit, m_padlockIcon, m_passwordEdit, m_signInButton,
                   m_becomeCustomerLink, m_guestLink},
                  A::Centre, D::Centre);
    // The footer keeps its height and follows the bottom edge, so its children need only a
    // horizontal rule.
    m_anchors.add(m_footer, A::Stretch, D::Bottom);
    m_anchors.add({m_loginActivityIndicator, m_locationPin, m_webSiteLink, m_makerCard}, A::Centre);
}

void LoginPage::resizeEvent(QResizeEvent *)
{
    m_anchors.place();
}

void LoginPage::requestSignIn()
{
    // Both texts go out exactly as typed, empty ones included; the fields keep their content until
    // clearPassword or startAgain is called.
    emit signInRequested(m_loginEdit->text(), m_passwordEdit->text());
}

void LoginPage::setLogin(const QString &login)
{
    // Leaves the focus where it is, so focusFirstEmptyField should be called after this one: it
    // picks the field by whether a login is there.
    m_loginEdit->setText(login);
}

void LoginPage::focusFirstEmptyField()
{
    (m_loginEdit->text().isEmpty() ? m_loginEdit : m_passwordEdit)->setFocus();
}

void LoginPage::clearPassword()
{
    // The login stays, so that focusFirstEmptyField then goes straight to the password.
    m_passwordEdit->clear();
}

void LoginPage::startAgain()
{
    // The focus is set outright rather than through focusFirstEmptyField, which would choose the
    // password field while the refused login is still there.
    m_loginEdit->setFocus();
    m_loginEdit->clear();
    m_passwordEdit->clear();
}

} // namespace solbargo
