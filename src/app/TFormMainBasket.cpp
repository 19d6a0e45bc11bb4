// The article detail page and the basket: adding, changing, deleting and emptying lines.

#include "BasketCount.h"
#include "LineTotal.h"
#include "TFormMain.h"
#include "dialogs/MessageDialogs.h"
#include "list/ItemListView.h"
#include "widgets/ImageView.h"
#include "widgets/PictureShape.h"
#include "widgets/TabControl.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace solbargo {

namespace {

// Ends a list update however the changes end, so the list paints again.
class ListUpdate {
public:
    explicit ListUpdate(ItemListView *list) : m_list(list) { m_list->beginUpdate(); }
    ~ListUpdate() { m_list->endUpdate(); }
    // A copy would call endUpdate a second time for a single beginUpdate, so copying is ruled out.
    ListUpdate(const ListUpdate &) = delete;
    ListUpdate &operator=(const ListUpdate &) = delete;

private:
    ItemListView *m_list;
};

} // namespace

void TFormMain::connectBasketHandlers()
{
    onClick(CornerButton1, &TFormMain::CornerButton1Click);
    onClick(Button4, &TFormMain::Button4Click);
    onTap(Circle9, &TFormMain::Circle9Click);
    onClick(Button7, &TFormMain::Button7Click);
    // Unlike a plain click, this signal also names the object hit inside the row, and
    // ListPanierItemClickEx chooses its action by that name.
    connect(ListPanier, &ItemListView::itemClickEx, this,
            [this](int itemIndex, QPointF localClickPos, const QString &itemObject) {
                runGuarded([&] { ListPanierItemClickEx(ListPanier, itemIndex, localClickPos, itemObject); });
            });
}

// PrevTabIndex is read before the page changes, because CornerButton1Click and Button4Click later
// use it to tell an article opened from here from a basket line being edited. Once SetActiveTab
// has run, the starting page can no longer be read from the control.
void TFormMain::openArticleDetail()
{
    PrevTabIndex = TabControl1->tabIndex();
    TabControl1->SetActiveTab(TabItem4);
    ShowArticleDetail(ListView1, QStringLiteral("1"));
}

// Serves both ListView1 and ListPanier, which works because their rows use the same names for
// these four texts. The labels filled here are also the source from which AddBasketLine builds a
// line, so a label changed here changes what goes into the basket.
void TFormMain::ShowArticleDetail(ItemListView *listView, const QString &quantityText)
{
    Image2->setPicture(QPixmap());
    LoadPhoto(listView, Image2);
    if (Image2->picture().height() == 0)
        Image2->setPicture(ImageNOPH->picture());
    const ListItem item = listView->selected();
    Label6->setText(item.text(u"Text2"));
    Label7->setText(item.text(u"Text1"));
    Label8->setText(item.text(u"Text3"));
    Label9->setText(item.text(u"Text5"));
    // Text that is not a number converts to 0, which the spin box raises to 1, the bottom of its
    // range.
    SpinBox1->setValue(QLocale::c().toInt(quantityText));
}

// Appends a new row each time without looking for the same article in the basket, so adding it
// twice gives two lines.
void TFormMain::AddBasketLine()
{
    {
        // The inner block ends the update before the page changes below.
        const ListUpdate update(ListPanier);
        ListItem line = ListPanier->items().add();
        // Image6 and Image7 are the names ListPanierItemClickEx tests, for deleting and editing; a
        // renamed picture would no longer react to clicks.
        line.setPicture(u"Image6", &Image3->picture());
        line.setPicture(u"Image7", &Circle9->picture());
        line.setText(u"Text1", Label7->text());
        line.setText(u"Text2", Label6->text());
        line.setText(u"Text3", Label8->text());
        line.setText(u"Text8", quantityText(SpinBox1->text()));
        line.setText(u"Text5", Label9->text());
        line.setText(u"Text4", lineTotalText(Label9->text(), SpinBox1->text()));
    }
    TabControl1->Previous();
}

// Writes only the quantity and the total, since the other texts came from this same line. It
// relies on the basket's selection still being the line that was opened.
void TFormMain::UpdateBasketLine()
{
    ListItem line = ListPanier->selected();
    line.setText(u"Text8", quantityText(SpinBox1->text()));
    line.setText(u"Text4", lineTotalText(Label9->text(), SpinBox1->text()));
    TabControl1->SetActiveTab(TabItem5);
}

void TFormMain::CornerButton1Click(QObject *)
{
    // Any value other than 2 counts as an edit and overwrites the selected basket line.
    if (PrevTabIndex == 2)
        AddBasketLine();
    else
        UpdateBasketLine();
}

void TFormMain::Button4Click(QObject *)
{
    Image2->setPicture(QPixmap());
    if (PrevTabIndex == 3)
        TabControl1->SetActiveTab(TabItem5);
    else
        TabControl1->Previous();
}

void TFormMain::Circle9Click(QObject *)
{
    // Once hidden for want of addresses, the row stays hidden for the rest of the run.
    if (FDMemTableAddrLiv.RecordCount() == 0)
        Layout10->hide();
    TabControl1->SetActiveTab(TabItem5);
    // AddBasketLine leaves this count alone, so it is brought up to date each time the basket is
    // opened from here.
    Label15->setText(basketCountText(ListPanier->items().count()));
}

// The row index is ignored: both branches act on the list's selection. A click on anything but the
// two named pictures does nothing.
void TFormMain::ListPanierItemClickEx(QObject *, int, QPointF, const QString &ItemObject)
{
    if (ItemObject == u"Image6") {
        dialogs().messageDialog(QStringLiteral("Supprimer ITEM sélectionné ?"), MsgDlgType::Confirmation,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                [this](QMessageBox::StandardButton button) {
                                    if (button != QMessageBox::Yes)
                                        return;
                                    // The answer may come after the click handler has returned, so
                                    // the removal has its own guard. The selected index is read at
                                    // that moment, not when the question was asked.
                                    runGuarded([this] {
                                        ListPanier->items().removeAt(ListPanier->selectedIndex());
                                        Label15->setText(basketCountText(ListPanier->items().count()));
                                    });
                                });
    } else if (ItemObject == u"Image7") {
        TabControl1->SetActiveTab(TabItem4);
        const QString quantity = quantityOf(ListPanier->selected().text(u"Text8"));
        // Read after the switch, unlike in openArticleDetail, so it records the detail page's own
        // index. That value sends CornerButton1Click to UpdateBasketLine and Button4Click back to
        // the basket.
        PrevTabIndex = TabControl1->tabIndex();
        ShowArticleDetail(ListPanier, quantity);
    }
}

void TFormMain::Button7Click(QObject *)
{
    dialogs().messageDialog(QStringLiteral("Supprimer le panier ?"), MsgDlgType::Confirmation,
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                            [this](QMessageBox::StandardButton button) {
                                if (button != QMessageBox::Yes)
                                    return;
                                ListPanier->items().clear();
                                Label15->setText(basketCountText(0));
                            });
}

} // namespace solbargo
