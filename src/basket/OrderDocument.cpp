/*
 * Builds the purchase order's HTML by appending its sections to one string, in reading order:
 * head, customer, delivery place if there is one, lines with their total, closing words. The
 * append helpers share that string and rely on their order, since the head opens the body that
 * orderDocument closes at the end. Everything shown comes from the input, including the creation
 * date and time, so no clock is read here.
 */
#include "basket/OrderDocument.h"

#include "basket/HtmlEscape.h"
#include "common/AmountText.h"

namespace solbargo {

namespace {

// The opening tag shared by the three boxes; each function that appends it must close the table
// itself.
const QLatin1String BoxedTable("<table border=6 cellspacing=6 cellpadding=5 bordercolor=\"green\" >");

// The title goes in as markup, unescaped, so it must stay a fixed text; values belong in
// appendField.
void appendHeading(QString &html, const QString &title)
{
    html += QLatin1String("<font color=#2b4d6a>") + QLatin1String("<strong>") + title + QLatin1String("</strong>")
            + QLatin1String("</font>") + QLatin1String("<br/>");
}

// Only the value is escaped. The label is inserted as it is and must be a fixed text.
void appendField(QString &html, const QString &label, const QString &value)
{
    html += label + htmlEscaped(value) + QLatin1String("<br/>");
}

// The name and postal address lines, the same for the customer and the delivery place.
template <typename Place> void appendPostalFields(QString &html, const Place &p)
{
    // Works for both CustomerRecord and DeliveryAddress because they name these six members alike;
    // renaming one in either struct stops this from compiling. An empty field still gets its label
    // and line.
    appendField(html, QStringLiteral("Intitulé: "), p.name);
    appendField(html, QStringLiteral("Adresse: "), p.address);
    appendField(html, QStringLiteral("Complément: "), p.complement);
    appendField(html, QStringLiteral("Code Postal: "), p.postcode);
    appendField(html, QStringLiteral("Ville: "), p.town);
    appendField(html, QStringLiteral("Pays: "), p.country);
}

// Leaves HTML and BODY open for the sections that follow.
void appendHead(QString &html, const OrderDocumentInput &order)
{
    html += QLatin1String("<HTML>") + QLatin1String("<head>")
            + QLatin1String("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">")
            + QLatin1String("<style>") + QLatin1String("img {") + QLatin1String("  width: 100%;")
            + QLatin1String("  height: auto;") + QLatin1String("}") + QLatin1String("</style>")
            + QLatin1String("</head>") + QLatin1String("<BODY>");
    // The address sits in a quoted attribute, where an unescaped quote would end it early.
    html += QLatin1String("<img src=\"") + htmlEscaped(order.bannerImageUrl)
            + QLatin1String("\" alt=\"SOLBARGO picture!\" />");
    html += QLatin1String("<h1 align=\"left\"><font color=\"#558558\">BON DE COMMANDE</font></h1><br/><br/><br/>");
    html += QStringLiteral("Créé par SOLBARGO le ") + htmlEscaped(order.createdDate) + QStringLiteral(" à ")
            + htmlEscaped(order.createdTime) + QLatin1String("<br/><br/><br/>");
}

void appendCustomer(QString &html, const OrderDocumentInput &order)
{
    const CustomerRecord &c = order.customer;
    appendHeading(html, QStringLiteral("Informations client"));
    html += BoxedTable + QLatin1String("<tr><td>");
    // The number stands apart from the postal fields because a delivery address has none.
    appendField(html, QStringLiteral("Numéro: "), c.number);
    appendPostalFields(html, c);
    // The order reference closes the customer's box. Its brackets are written even when the
    // reference is empty, which then shows as [].
    html += QLatin1String("<font color=\"red\">") + QStringLiteral("Référence de commande: [")
            + htmlEscaped(order.reference) + QLatin1String("]") + QLatin1String("</font>") + QLatin1String("<br/>");
    html += QLatin1String("</td></tr></table>") + QLatin1String("<br/><br/>");
}

// Called only when the order has a delivery address; without one the document has neither the
// heading nor the box.
void appendDelivery(QString &html, const DeliveryAddress &a)
{
    appendHeading(html, QStringLiteral("Adresse de livraison"));
    html += BoxedTable + QLatin1String("<tr><td>");
    appendPostalFields(html, a);
    html += QLatin1String("</td></tr></table>");
}

// Writes a row per line and then the total, which the caller has already added up.
void appendLines(QString &html, const std::vector<BasketLine> &lines, double total, const QLocale &locale)
{
    html += QLatin1String("<br/><br/>");
    appendHeading(html, QStringLiteral("Liste des articles commandés"));
    html += BoxedTable;
    int number = 0;
    for (const BasketLine &line : lines) {
        // Numbering starts at 1 because the counter is raised before it is written: the first row
        // begins "1.[reference]-designation". The first cell holds the article and its amounts,
        // the second the quantity and, when the line asks for more than the stock, a note saying
        // so.
        html += QLatin1String("<tr>") + QLatin1String("<td>") + QString::number(++number) + QLatin1String(".[")
                + htmlEscaped(line.reference) + QLatin1String("]-") + htmlEscaped(line.designation)
                + QLatin1String("<br>") + QLatin1String("&ensp;") + htmlEscaped(unitPriceText(line.unitPrice, locale))
                + QLatin1String("&ensp;&ensp;&ensp;") + htmlEscaped(excludingTaxText(line.total(), locale))
                + QLatin1String("<br>") + QLatin1String("</td>") + QLatin1String("<td>")
                + QLatin1String("<div style=\"text-align:right\">") + quantityText(line.quantity)
                + (line.beyondStock() ? QStringLiteral("<br>(au-delà du stock)") : QString())
                + QLatin1String("</div></td>") + QLatin1String("</tr>");
    }
    // The empty second cell keeps the total row at two columns like the rows above. With no lines,
    // this row is the whole table.
    html +=
        QLatin1String("<tr><td>") + htmlEscaped(basketTotalText(total, locale)) + QLatin1String("</td><td></td></tr>");
    html += QLatin1String("</table>") + QLatin1String("<br/><br/>");
}

} // namespace

QString orderDocument(const OrderDocumentInput &order)
{
    QString html;
    // A size estimate to spare reallocations, not a limit: 3 lines reserve 2048 + 768 = 2816
    // characters, and a longer document simply grows.
    html.reserve(2048 + qsizetype(order.lines.size()) * 256);
    appendHead(html, order);
    appendCustomer(html, order);
    if (order.delivery)
        appendDelivery(html, *order.delivery);
    // The total is summed from the same line totals the rows show, so both come from one source;
    // an order without lines gives 0.
    double total = 0;
    for (const BasketLine &line : order.lines)
        total += line.total();
    appendLines(html, order.lines, total, order.locale);
    // These closing words follow the last table, and the tags after them end what appendHead
    // opened.
    html += QLatin1String("<strong>En attente d'un AR de commande</strong>") + QLatin1String("<br/><br/>");
    html += QLatin1String("Cordialement,<br/><br/>");
    html += QLatin1String("</BODY></HTML>");
    return html;
}

} // namespace solbargo
