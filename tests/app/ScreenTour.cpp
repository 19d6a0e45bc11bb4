// Shows one page of the window filled with sample content, so that each page can be
// photographed without a server: solbargo-screen-tour <page index 0-5>.

#include "TFormMain.h"
#include "list/ItemListView.h"
#include "widgets/ImageView.h"
#include "widgets/PictureShape.h"
#include "widgets/TabControl.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWebEngineView>

using namespace solbargo;

namespace {

struct Sample {
    const char *designation;
    const char *reference;
    const char *stock;
    const char *price;
    bool photo;
    bool sheet;
};

// fillBasket() and fillDetail() pick from this table by index, so a change of order changes what
// they show. The rows cover every pairing of photo and sheet.
const Sample samples[] = {
    {"Câble réseau RJ45 cat. 6 F/UTP 3 m gris", "RJ45C6-3G", "Stock: 148", "P.U: 4,90 €", true, true},
    {"Jarretière fibre optique OM3 LC/LC duplex 2 m", "FO-LCLC-2", "Stock: 37", "P.U: 12,50 €", true, false},
    {"Bloc multiprise 6 prises 16 A avec interrupteur", "ELEC-MP6", "Stock: 12", "P.U: 18,20 €", false, true},
    {"Caméra dôme IP 4 MP vision nocturne 30 m", "VS-DOME4", "Stock: 5", "P.U: 129,00 €", true, true},
    {"Switch 8 ports Gigabit non administrable", "SW-8G", "Stock: 64", "P.U: 27,80 €", false, false},
};

void fillArticles(TFormMain &form)
{
    ItemListView *list = form.ListView1;
    list->beginUpdate();
    for (const Sample &sample : samples) {
        ListItem item = list->items().add();
        item.setText(u"Text1", QString::fromUtf8(sample.designation));
        item.setText(u"Text2", QString::fromUtf8(sample.reference));
        item.setText(u"Text3", QString::fromUtf8(sample.stock));
        item.setText(u"Text5", QString::fromUtf8(sample.price));
        item.setText(u"Text6", sample.sheet ? QStringLiteral("[ FT ]") : QString());
        // An item without a photo still gets a picture, the one of ImageNOPH, whereas one without
        // a sheet gets none and an empty Text6.
        item.setPicture(u"Image7", sample.photo ? &form.ImageRAD->picture() : &form.ImageNOPH->picture());
        item.setPicture(u"Image8", sample.sheet ? &form.ImagePDF->picture() : nullptr);
        item.setPicture(u"Image11", &form.Circle9->picture());
    }
    list->endUpdate();
    // The selection comes after the items are added, since index 0 needs a first item.
    list->setSelectedIndex(0);
    form.Image1->hide();
    form.Label19->setText(QStringLiteral("Câble réseau"));
}

void fillBasket(TFormMain &form)
{
    ItemListView *list = form.ListPanier;
    const char *quantities[] = {"Qté: 10", "Qté: 2", "Qté: 1"};
    const char *totals[] = {"HT: 49,00 €", "HT: 25,00 €", "HT: 129,00 €"};
    // Indexes into the samples, in step with the quantities and totals above. The totals are
    // written by hand and must follow the prices: 10 × 4,90 = 49,00, 2 × 12,50 = 25,00 and 1 ×
    // 129,00.
    const int picked[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        const Sample &sample = samples[picked[i]];
        ListItem item = list->items().add();
        item.setText(u"Text1", QString::fromUtf8(sample.designation));
        item.setText(u"Text2", QString::fromUtf8(sample.reference));
        item.setText(u"Text3", QString::fromUtf8(sample.stock));
        item.setText(u"Text4", QString::fromUtf8(totals[i]));
        item.setText(u"Text5", QString::fromUtf8(sample.price));
        item.setText(u"Text8", QString::fromUtf8(quantities[i]));
        item.setPicture(u"Image6", &form.Image3->picture());
        item.setPicture(u"Image7", &form.Circle9->picture());
    }
    form.Label15->setText(QStringLiteral("3 Item(s) dans le panier"));
    form.ComboAddrLiv->addItems({QStringLiteral("Dépôt - 4 rue du Port, 13002 Marseille"),
                                 QStringLiteral("Chantier - ZA des Pins, 33600 Pessac")});
    form.ComboAddrLiv->setCurrentIndex(0);
    // With the cursor at the start, an address too long for the field shows its beginning. The
    // line edit exists only while the combo box is editable.
    form.ComboAddrLiv->lineEdit()->setCursorPosition(0);
}

void fillDetail(TFormMain &form)
{
    // The camera, a sample marked as having a photo, which agrees with the picture set below.
    const Sample &sample = samples[3];
    form.Label6->setText(QString::fromUtf8(sample.reference));
    form.Label7->setText(QString::fromUtf8(sample.designation));
    form.Label8->setText(QString::fromUtf8(sample.stock));
    form.Label9->setText(QString::fromUtf8(sample.price));
    form.Image2->setPicture(form.ImageRAD->picture());
}

void fillMail(TFormMain &form)
{
    form.SendFromEdit->setText(QStringLiteral("jean.martin@exemple.fr"));
    // The lines repeat two of the basket's articles with the same quantities and totals, so a
    // change to the samples has to be made here too.
    form.WebBrowser1->setHtml(QStringLiteral(
        "<html><body style='font-family:sans-serif'><h2>Bon de commande</h2>"
        "<p>Réf. de commande : CH-2024-118</p><table border='1' cellspacing='0' cellpadding='4'>"
        "<tr><th>Réf.</th><th>Désignation</th><th>Qté</th><th>HT</th></tr>"
        "<tr><td>RJ45C6-3G</td><td>Câble réseau RJ45 cat. 6</td><td>10</td><td>49,00 €</td></tr>"
        "<tr><td>VS-DOME4</td><td>Caméra dôme IP 4 MP</td><td>1</td><td>129,00 €</td></tr>"
        "</table></body></html>"));
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt reads this attribute when the application object is created, so it must be set before; Qt
    // WebEngine needs the shared contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // An argument that is not a number reads as 0, so it shows the first page, as does no
    // argument.
    const int page = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;

    TFormMain form(DeploymentSettings{});
    // On page 0, a second argument of whatever value fills the field with a sample name; in the
    // other cases it is emptied.
    form.Edit1->setText(page == 0 && argc > 2 ? QStringLiteral("dupont") : QString());
    // All the pages are filled whichever is asked for, and before the window is shown, so it never
    // appears empty.
    fillArticles(form);
    fillBasket(form);
    fillDetail(form);
    fillMail(form);
    form.show();
    // The order here gives the page index its meaning, and it is not that of the names: 1 is
    // TabItem3 and 2 is TabItem2.
    const QList<QWidget *> pages = {form.TabItem1, form.TabItem3, form.TabItem2,
                                    form.TabItem4, form.TabItem5, form.TabItem6};
    // An index outside the list, such as 6 or -1, falls back to TabItem1.
    form.TabControl1->SetActiveTab(pages.value(page, form.TabItem1));
    if (page == 1)
        form.restartBanner();
    form.move(0, 0);
    return QApplication::exec();
}
