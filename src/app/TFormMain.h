#pragma once

#include "DeploymentSettings.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QVariantAnimation;
class QWebEngineView;

namespace solbargo {

class ActivityIndicator;
class CategoryTile;
class ImageView;
class ItemListView;
class MessageDialogs;
class PasswordEditButton;
class PictureShape;
class RecordNavigator;
class TabControl;
class TClientModule2;
class TDSRestConnection;
class TDSRestProtocolException;

// The application's one window: six pages in a tab control without tabs (login,
// categories, article list, article detail, basket, mail). Controls carry the names the
// rest of the application and its tests know them by, as members and as object names.
class TFormMain final : public QWidget {
    Q_OBJECT

public:
    explicit TFormMain(DeploymentSettings settings, QWidget *parent = nullptr);
    ~TFormMain() override;

    const DeploymentSettings &settings() const { return m_settings; }

    MessageDialogs &dialogs() { return *m_dialogs; }
    void setDialogs(std::unique_ptr<MessageDialogs> dialogs);

    // The data module, made after the window; nothing reaches the server before it is set.
    void setClientModule(TClientModule2 *module) { ClientModule2 = module; }

    // Shows a server error under the name of the failed operation ("<operation>: <message>"),
    // the message being the first member of the server's error body; an expired session
    // is forgotten so the next call starts a new one.
    void ReportRestError(TDSRestConnection &connection, const QString &operation,
                         const TDSRestProtocolException &error);

    // Runs a handler; whatever it throws is shown as an error message and the
    // application carries on.
    void runGuarded(const std::function<void()> &handler);

    // The banner of the categories page enters again from just beyond the right edge and
    // runs until it has left at the left edge.
    void restartBanner();

    // Handlers.
    void FormCreate();
    void FormResize();
    void Button3Click(QObject *Sender);
    void Button5Click(QObject *Sender);
    void Button6Click(QObject *Sender);
    void Label2Click(QObject *Sender);
    void Label3Click(QObject *Sender);
    void Label11Click(QObject *Sender);

    // The page index recorded when the detail page was last opened.
    int PrevTabIndex = 0;

    QWidget *Layout1;
    TabControl *TabControl1;

    // Page 0: login.
    QWidget *TabItem1;
    QWidget *Layout2;
    QLabel *Label1;
    QLabel *Label2;
    PictureShape *Circle16;
    PictureShape *Circle1;
    QLineEdit *Edit1;
    PasswordEditButton *PasswordEditButton2;
    PictureShape *Circle2;
    QLineEdit *edtPassword;
    PasswordEditButton *PasswordEditButton1;
    QPushButton *Button1;
    QLabel *Label11;
    QLabel *Label13;
    QWidget *Layout9;
    ActivityIndicator *AniIndicator1;
    PictureShape *Circle3;
    QLabel *Label3;
    PictureShape *RoundRect1;

    // Page 1: categories.
    QWidget *TabItem3;
    QWidget *Layout5;
    PictureShape *Rectangle3;
    PictureShape *Circle9;
    QWidget *GridPanelLayout1;
    CategoryTile *Panel1, *Panel2, *Panel3, *Panel8, *Panel4, *Panel7, *Panel5, *Panel9, *Panel10;
    PictureShape *Circle4, *Circle5, *Circle6, *Circle11, *Circle7, *Circle10, *Circle8, *Circle12,
        *Circle13;
    QLabel *Text1, *Text2, *Text3, *Text9, *Text4, *Text8, *Text5, *Text10, *Text11;
    QWidget *Layout6;
    PictureShape *Rectangle2;
    QVariantAnimation *FloatAnimation1;

    // Page 2: article list.
    QWidget *TabItem2;
    QFrame *ToolBar1;
    QToolButton *Button3;
    QLabel *Label19;
    QToolButton *Button2;
    RecordNavigator *BindNavigator1;
    QLabel *Label4;
    ItemListView *ListView1;
    ActivityIndicator *AniIndicator2;
    ImageView *Image1;
    ImageView *ImageRAD;
    ImageView *ImagePDF;
    ImageView *ImageNOPH;
    QWidget *Layout4;
    QLabel *Label5;

    // Page 3: article detail.
    QWidget *TabItem4;
    QFrame *ToolBar2;
    QToolButton *Button4;
    QPushButton *CornerButton1;
    ImageView *Image2;
    QFrame *Panel6;
    QLabel *Label6;
    QLabel *Label7;
    QLabel *Label8;
    QLabel *Label9;
    QLabel *Label10;
    QSpinBox *SpinBox1;

    // Page 4: basket.
    QWidget *TabItem5;
    QFrame *ToolBar3;
    QToolButton *Button5;
    QLabel *Label14;
    QWidget *Layout18;
    QLabel *Label17;
    QLineEdit *RefCommande;
    QWidget *Layout10;
    QLabel *Label18;
    QToolButton *Button9;
    QComboBox *ComboAddrLiv;
    ItemListView *ListPanier;
    ImageView *Image3;
    QWidget *GridPanelLayout2;
    QPushButton *Button7;
    QPushButton *Button8;
    QFrame *StatusBar1;
    QLabel *Label15;

    // Page 5: mail.
    QWidget *TabItem6;
    QFrame *ToolBar4;
    QToolButton *Button6;
    QLabel *Label12;
    PictureShape *Circle14;
    QWidget *Layout17;
    QLabel *Label16;
    QLineEdit *SendFromEdit;
    QWidget *Layout8;
    QWebEngineView *WebBrowser1;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    using Handler = void (TFormMain::*)(QObject *);

    void buildLoginPage();
    void buildCategoriesPage();
    void buildArticleListPage();
    void buildDetailPage();
    void buildBasketPage();
    void buildMailPage();
    void applyStyle();

    void onClick(QAbstractButton *button, Handler handler);
    void onTap(QWidget *widget, Handler handler);
    void showError(std::exception_ptr error);

    TClientModule2 *ClientModule2 = nullptr;
    DeploymentSettings m_settings;
    std::unique_ptr<MessageDialogs> m_dialogs;
};

} // namespace solbargo
