#pragma once

#include "app/pages/PageAnchors.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace solbargo {

class ActivityIndicator;
class PictureShape;
class RevealButton;
struct DeploymentSettings;

// The way in: a customer's login and password, guest access, and the distributor's links.
class LoginPage final : public QWidget {
    Q_OBJECT

public:
    LoginPage(const DeploymentSettings &settings, QWidget *parent = nullptr);

    void setLogin(const QString &login);
    // Ready for typing: in the login field, or in the password field once a login is there.
    void focusFirstEmptyField();
    // The password has no reason to stay once the customer is in.
    void clearPassword();
    // After a refused sign-in: both fields emptied, the login field ready for typing.
    void startAgain();

signals:
    void signInRequested(const QString &login, const QString &password);
    void continueAsGuestRequested();
    void openAddressRequested(const QString &address);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Which edges each control keeps when the window grows.
    void anchorControls();
    void requestSignIn();

    QWidget *m_headerRow;
    QLabel *m_versionLabel;
    QLabel *m_aboutUsLink;
    PictureShape *m_logoMark;
    PictureShape *m_userIcon;
    QLineEdit *m_loginEdit;
    RevealButton *m_loginRevealButton;
    PictureShape *m_padlockIcon;
    QLineEdit *m_passwordEdit;
    RevealButton *m_passwordRevealButton;
    QPushButton *m_signInButton;
    QLabel *m_becomeCustomerLink;
    QLabel *m_guestLink;
    QWidget *m_footer;
    ActivityIndicator *m_loginActivityIndicator;
    PictureShape *m_locationPin;
    QLabel *m_webSiteLink;
    PictureShape *m_makerCard;
    PageAnchors m_anchors{this};
};

} // namespace solbargo
