// The category tiles, the article query on the thread pool and the article list it fills.

#include "ArticlePrice.h"
#include "ArticleQuery.h"
#include "CategoryCriteria.h"
#include "StockText.h"
#include "TClientModule2.h"
#include "TFormMain.h"
#include "list/ItemListView.h"
#include "list/SearchBox.h"
#include "table/TableLoading.h"
#include "widgets/ActivityIndicator.h"
#include "widgets/FocusOutOnReturn.h"
#include "widgets/ImageView.h"
#include "widgets/PictureShape.h"
#include "widgets/TabControl.h"

#include <QLabel>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <optional>

namespace solbargo {

// Circle and caption numbers do not run in step, for example Circle11 goes with Text9. The pairs
// here must match the tile table in buildCategoriesPage, or the list page would show another
// tile's caption.
void TFormMain::Circle4Click(QObject *Sender) { chooseCategory(Sender, Text1, family::NetworkCable); }
void TFormMain::Circle5Click(QObject *Sender) { chooseCategory(Sender, Text2, family::FibreOptics); }
void TFormMain::Circle6Click(QObject *Sender) { chooseCategory(Sender, Text3, family::Electrical); }
void TFormMain::Circle11Click(QObject *Sender) { chooseCategory(Sender, Text9, family::Audiovisual); }
void TFormMain::Circle7Click(QObject *Sender) { chooseCategory(Sender, Text4, family::Connectivity); }
void TFormMain::Circle10Click(QObject *Sender) { chooseCategory(Sender, Text8, family::Multimedia); }
void TFormMain::Circle8Click(QObject *Sender) { chooseCategory(Sender, Text5, family::Network); }
void TFormMain::Circle12Click(QObject *Sender) { chooseCategory(Sender, Text10, family::VideoSurveillance); }
void TFormMain::Circle13Click(QObject *Sender) { chooseCategory(Sender, Text11, family::Others); }

// The criteria must be stored before Button2Click, because FetchCatalogue copies SqlLigne when it
// starts the task.
void TFormMain::chooseCategory(QObject *Sender, const QLabel *caption, int family)
{
    Label19->setText(caption->text());
    ClNo = family;
    SqlLigne = categoryCriteria(family);
    // Returns once the article list page has slid in, so the query starts after the slide.
    TabControl1->Next();
    Button2Click(Sender);
}

void TFormMain::Button2Click(QObject *)
{
    Image1Click(Image1);
    // Cleared before the query, so the rows of the former category are not shown under the new
    // caption while it runs.
    ListView1->items().clear();
    // Each start here is matched by the stopIndicator call at the end of completeCatalogue.
    startIndicator();
    FetchCatalogue(Clt);
}

void TFormMain::FetchCatalogue(const QString &accountNumber)
{
    // Numbers the refreshes so that late results can be told apart. If two are started as 1 and 2,
    // the result of 1 finds the member at 2 and is dropped, whichever finishes first.
    const quint64 generation = ++m_catalogueGeneration;
    TServerMethods1Client *proxy = &serverMethods();
    // The task works on copies taken now and touches nothing of the window; its outcome
    // comes back as one queued call.
    startTask([this, proxy, generation, account = accountNumber, criteria = SqlLigne] {
        // A failure travels inside the outcome as a stored exception, because one thrown on the
        // pool thread could not reach the window's handlers through a queued call.
        DataSetsOutcome outcome = queryArticles(*proxy, account, criteria);
        QMetaObject::invokeMethod(
            this, [this, generation, outcome = std::move(outcome)]() mutable { completeCatalogue(generation, outcome); },
            Qt::QueuedConnection);
    });
}

void TFormMain::completeCatalogue(quint64 generation, DataSetsOutcome &outcome)
{
    // A refresh started since then owns the list: this older result must not show.
    if (generation == m_catalogueGeneration) {
        runGuarded([&] {
            // Thrown again inside runGuarded, so a failure of the task is handled like one raised
            // in the window's own code, and neither the load nor the fill takes place.
            if (outcome.failure)
                std::rethrow_exception(outcome.failure);
            // On this path the table is not reloaded, so rows from an earlier successful query
            // remain in it and can be listed again below.
            if (outcome.serverError)
                ReportRestError(ClientModule2->DSRestConnection1, QStringLiteral("Lecture Stock Articles erreur"),
                                *outcome.serverError);
            else
                LoadArticleTable(FDMemTableListeArticles, outcome.result);
            // Before any successful query there is no table to walk: the list stays empty.
            if (FDMemTableListeArticles.Active())
                FillArticleList();
        });
    }
    // Outside the generation test on purpose: a dropped result also had its start counted, and
    // skipping its stop would leave the indicator turning.
    stopIndicator();
}

void TFormMain::startIndicator()
{
    // Counts overlapping refreshes. With two running the count is 2; the first to end brings it to
    // 1 and the indicator stays, the second brings it to 0 and hides it.
    if (m_indicatorUsers++ > 0)
        return;
    AniIndicator2->setEnabled(true);
    AniIndicator2->setVisible(true);
}

void TFormMain::stopIndicator()
{
    // The test for 0 comes first, so a stop without a start leaves the count at 0 and does not
    // step below it.
    if (m_indicatorUsers == 0 || --m_indicatorUsers > 0)
        return;
    AniIndicator2->setVisible(false);
    AniIndicator2->setEnabled(false);
}

void TFormMain::HookSearchBox()
{
    for (QObject *child : ListView1->children()) {
        // Compares the exact class, so an object of a derived class is passed over. This is also
        // what makes the static_cast below valid.
        if (child->metaObject() != &SearchBox::staticMetaObject)
            continue;
        // The member has the same name as its class and hides it here, hence the qualified type in
        // the cast.
        SearchBox = static_cast<solbargo::SearchBox *>(child);
        FocusOutOnReturn::attach(SearchBox);
        // Removes the text of an earlier search, which would no longer match a list about to show
        // all its new rows.
        SearchBox->clear();
    }
}

// Rebuilds the rows from the table in one pass between beginUpdate and endUpdate. It appends
// without clearing, so it relies on Button2Click having emptied the list.
void TFormMain::FillArticleList()
{
    HookSearchBox();
    {
        ListView1->beginUpdate();
        // Ended whatever happens, so that the list paints again after a failed fill.
        const auto endUpdate = qScopeGuard([this] { ListView1->endUpdate(); });
        ListView1->clearFilter();

        TFDMemTable &table = FDMemTableListeArticles;
        table.First();
        if (!table.Eof()) {
            // Columns are looked up once; a missing one stops the fill with the table's error.
            const TField design = table.FieldByName(QStringLiteral("AR_Design"));
            const TField reference = table.FieldByName(QStringLiteral("AR_Ref"));
            // For a guest the stock column is not even looked up, so its absence cannot stop the
            // fill. The text then comes from guestStockText and the random generator, not from the
            // row.
            const std::optional<TField> stock =
                Anonymous ? std::nullopt : std::optional(table.FieldByName(QStringLiteral("AS_QteSto")));
            const TField customerPrice = table.FieldByName(QStringLiteral("AC_PrixVen"));
            const TField purchasePrice = table.FieldByName(QStringLiteral("AR_PrixAch"));
            const TField coefficient = table.FieldByName(QStringLiteral("AC_Coef"));
            const TField listPrice = table.FieldByName(QStringLiteral("AR_PrixVen"));
            const TField photo = table.FieldByName(QStringLiteral("AR_Photo"));
            const TField sheet = table.FieldByName(QStringLiteral("ME_Fichier"));

            const QString sheetMark = QStringLiteral("[ FT ]");
            const QLocale locale;
            QRandomGenerator &random = *QRandomGenerator::global();
            for (; !table.Eof(); table.Next()) {
                ListItem item = ListView1->items().add();
                item.setText(u"Text1", design.AsString());
                item.setText(u"Text2", reference.AsString());
                item.setText(u"Text3", stock ? stockText(stock->AsString()) : guestStockText(random));
                // All four arguments are plain numbers, so the compiler would not notice a swap:
                // customer price, purchase price, coefficient, list price.
                item.setText(u"Text5", priceText(unitPrice(customerPrice.AsFloat(), purchasePrice.AsFloat(),
                                                           coefficient.AsFloat(), listPrice.AsFloat()),
                                                 locale));
                // The row shows only whether a photo exists. The photo itself is loaded by
                // ShowArticleDetail, which falls back on the same ImageNOPH picture.
                item.setPicture(u"Image7", photo.AsString().isEmpty() ? &ImageNOPH->picture() : &ImageRAD->picture());
                const bool hasSheet = !sheet.AsString().isEmpty();
                item.setText(u"Text6", hasSheet ? sheetMark : QString());
                item.setPicture(u"Image8", hasSheet ? &ImagePDF->picture() : nullptr);
                item.setPicture(u"Image11", &Circle9->picture());
            }
        }
        // The loop leaves the table past its last row. This brings it back to the first, in step
        // with the selection of row 0 below.
        table.First();
    }
    ListView1->setSelectedIndex(0);
}

} // namespace solbargo
