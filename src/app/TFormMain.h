#pragma once

#include "DeploymentSettings.h"
#include "RemoteOutcome.h"
#include "table/TFDMemTable.h"
#include "widgets/RecordNavigator.h"

#include <QFuture>
#include <QPointF>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QComboBox;
class QGeoAddress;
class QGeoCoordinate;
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
class LocationSensor;
class MessageDialogs;
class PasswordEditButton;
class PictureShape;
class SearchBox;
class TabControl;
class TClientModule2;
class TDSRestConnection;
class TDSRestProtocolException;
class TGeocoder;
class TServerMethods1Client;
struct ArticlePhoto;
struct BasketLine;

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

    // True while a query, a photo load or the address fetch is under way in the background.
    bool backgroundWorkRunning() const;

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

    // Sign-in.
    void Button1Click(QObject *Sender);
    void Label13Click(QObject *Sender);

    // Catalogue.
    void Circle4Click(QObject *Sender);
    void Circle5Click(QObject *Sender);
    void Circle6Click(QObject *Sender);
    void Circle11Click(QObject *Sender);
    void Circle7Click(QObject *Sender);
    void Circle10Click(QObject *Sender);
    void Circle8Click(QObject *Sender);
    void Circle12Click(QObject *Sender);
    void Circle13Click(QObject *Sender);
    void Button2Click(QObject *Sender);
    void ListView1ItemClickEx(QObject *Sender, int ItemIndex, QPointF LocalClickPos, const QString &ItemObject);
    void ListView1SearchChange(QObject *Sender);
    void BindNavigator1Click(QObject *Sender, RecordNavigator::NavigateButton Button);
    void Image1Click(QObject *Sender);
    // Shows the photo of the list's selected article in the image, waiting for the server.
    void LoadPhoto(ItemListView *listView, ImageView *image);
    // Appends one item per record of the article table and selects the first.
    void FillArticleList();

    // Article detail and basket.
    // Fills the detail page from the list's selected item, photo included (waiting for the
    // server), with the given quantity.
    void ShowArticleDetail(ItemListView *listView, const QString &quantityText);
    void AddBasketLine();
    void UpdateBasketLine();
    void CornerButton1Click(QObject *Sender);
    void Button4Click(QObject *Sender);
    void Circle9Click(QObject *Sender);
    void ListPanierItemClickEx(QObject *Sender, int ItemIndex, QPointF LocalClickPos, const QString &ItemObject);
    void Button7Click(QObject *Sender);

    // Delivery addresses.
    // Rebuilds the address list from the address table; nothing is chosen afterwards.
    void FillAddressCombo();
    void ComboAddrLivChange(QObject *Sender);
    void Button9Click(QObject *Sender);

    // The purchase order.
    void Button8Click(QObject *Sender);
    void ShowOrderPreview(const QString &subject, const QString &content);
    void Circle14Click(QObject *Sender);

    // Directions to the showroom.
    void LocationSensor1LocationChanged(QObject *Sender, const QGeoCoordinate &OldLocation,
                                        const QGeoCoordinate &NewLocation);
    void ReverseGeocodeDone(const QGeoAddress &Address);
    void OpenDirections();

    // The page index recorded when the detail page was last opened.
    int PrevTabIndex = 0;

    // Sign-in state: the account every customer-specific request names, and whether it is
    // the shared guest account. Kept until the application ends.
    QString Clt;
    bool Anonymous = false;
    // The current category: its family number and the condition sent with the query.
    int ClNo = 0;
    QString SqlLigne;

    // The customer record of the last sign-in attempt and the articles of the last query.
    TFDMemTable FDMemTableClient;
    TFDMemTable FDMemTableListeArticles;
    // The search box of the article list, found again at each fill.
    solbargo::SearchBox *SearchBox = nullptr;
    // The signed-in customer's delivery addresses, fetched once after the sign-in.
    TFDMemTable FDMemTableAddrLiv;

    // The order as last built by "COMMANDER": recipient, subject and HTML document.
    QString EmailContact;
    QString EmailSubject;
    QString EmailContent;

    // The user's position as a street address, the origin of the route.
    QString StartLocation;
    LocationSensor *LocationSensor1;
    // The geocoder of the running request, from the first position until its address.
    std::unique_ptr<TGeocoder> FGeocoder;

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
    void connectCatalogueHandlers();
    void connectBasketHandlers();
    // The detail page for the article list's selected article, to add it to the basket.
    void openArticleDetail();
    void connectAddressHandlers();
    void connectOrderHandlers();
    void makeLocationSensor();
    std::vector<BasketLine> basketLines();

    TServerMethods1Client &serverMethods();
    // Runs a remote call on the thread pool; the form waits for its tasks before it goes.
    void startTask(std::function<void()> work);

    void FetchClient(const QString &login, const QString &password);
    void showSignInFailure();
    // Starts the fetch of the signed-in customer's delivery addresses and returns at once.
    void ReloadAddrLiv();
    void FetchDeliveryAddresses(TServerMethods1Client &proxy, const QString &account);
    void completeDeliveryAddresses(const DataSetsOutcome &outcome);

    void chooseCategory(QObject *Sender, const QLabel *caption, int family);
    void FetchCatalogue(const QString &accountNumber);
    void completeCatalogue(quint64 generation, DataSetsOutcome &outcome);
    void HookSearchBox();
    void moveArticleTable(RecordNavigator::NavigateButton button);
    void loadListPhoto();
    void showPhoto(ImageView *image, const ArticlePhoto &photo);
    void openTechnicalSheet(int itemIndex);

    // The list's indicator turns while any query or photo load of the list is under way.
    void startIndicator();
    void stopIndicator();

    TClientModule2 *ClientModule2 = nullptr;
    DeploymentSettings m_settings;
    std::unique_ptr<MessageDialogs> m_dialogs;
    // Only the completion of the latest article query is shown; older ones are dropped.
    quint64 m_catalogueGeneration = 0;
    int m_indicatorUsers = 0;
    std::vector<QFuture<void>> m_tasks;
    // Typing in the address field, not yet reported as a change.
    bool m_addressTyped = false;
};

} // namespace solbargo
