/*
 * Turns an expected order into the ordered pieces of its HTML and matches a document against them
 * from start to end. A test fills ExpectedOrder and calls orderDifference, which gets the pieces
 * from orderFragments and walks through the text with a single position. Values are inserted as
 * given, without escaping or number formatting, so a test has to supply them in their final form.
 */
#pragma once

// The purchase order as the distributor's desk expects it, written out fragment by
// fragment, independently of the code that builds it; shared by the rule's tests and the
// window's.

#include <QString>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace solbargo::testing {

// The two amounts include their label and currency, as in "P.U: 2,50 €", but the quantity is the
// bare number, since its label is added later.
struct ExpectedRow {
    std::string reference, designation, unitPrice, total, quantity;
    bool beyondStock = false;
};

struct ExpectedOrder {
    std::string banner, date, time, total;
    // At most seven texts, because each is paired by position with one of seven labels. An empty
    // text still prints its label.
    std::vector<std::string> customer; // number, name, address, complement, postcode, town, country
    std::string reference;
    // When absent, the whole delivery block is left out, heading and table included. When present,
    // it may hold up to six texts.
    std::optional<std::vector<std::string>> delivery; // name, address, complement, postcode, town, country
    std::vector<ExpectedRow> rows;
};

inline std::vector<std::string> orderFragments(const ExpectedOrder &o)
{
    std::vector<std::string> f;
    const auto add = [&f](std::initializer_list<std::string> fragments) { f.insert(f.end(), fragments); };
    const std::string table = R"(<table border=6 cellspacing=6 cellpadding=5 bordercolor="green" >)";

    add({"<HTML>", "<head>", R"(<meta name="viewport" content="width=device-width, initial-scale=1.0">)", "<style>",
         "img {", "  width: 100%;", "  height: auto;", "}", "</style>", "</head>", "<BODY>",
         "<img src=\"" + o.banner + "\" alt=\"SOLBARGO picture!\" />",
         R"(<h1 align="left"><font color="#558558">BON DE COMMANDE</font></h1><br/><br/><br/>)",
         "Créé par SOLBARGO le ", o.date, " à ", o.time, "<br/><br/><br/>"});

    add({"<font color=#2b4d6a>", "<strong>", "Informations client", "</strong>", "</font>", "<br/>", table,
         "<tr><td>"});
    const char *customerLabels[] = {
        "Numéro: ", "Intitulé: ", "Adresse: ", "Complément: ", "Code Postal: ", "Ville: ", "Pays: "};
    for (std::size_t i = 0; i < o.customer.size(); ++i)
        add({customerLabels[i], o.customer[i], "<br/>"});
    add({R"(<font color="red">)", "Référence de commande: [", o.reference, "]", "</font>", "<br/>",
         "</td></tr></table>", "<br/><br/>"});

    if (o.delivery) {
        add({"<font color=#2b4d6a>", "<strong>", "Adresse de livraison", "</strong>", "</font>", "<br/>", table,
             "<tr><td>"});
        const char *labels[] = {"Intitulé: ", "Adresse: ", "Complément: ", "Code Postal: ", "Ville: ", "Pays: "};
        for (std::size_t i = 0; i < o.delivery->size(); ++i)
            add({labels[i], (*o.delivery)[i], "<br/>"});
        add({"</td></tr></table>"});
    }

    add({"<br/><br/>", "<font color=#2b4d6a>", "<strong>", "Liste des articles commandés", "</strong>", "</font>",
         "<br/>", table});
    // Rows are numbered from 1 by position, so a repeated article gets a new number:
    // "1.[RJ45-01]-" and later "3.[RJ45-01]-".
    int number = 0;
    for (const ExpectedRow &r : o.rows) {
        add({"<tr>", "<td>", std::to_string(++number), ".[", r.reference, "]-", r.designation, "<br>", "&ensp;",
             r.unitPrice, "&ensp;&ensp;&ensp;", r.total, "<br>", "</td>", "<td>", R"(<div style="text-align:right">)",
             "Qté: " + r.quantity});
        if (r.beyondStock)
            add({"<br>(au-delà du stock)"});
        add({"</div></td>", "</tr>"});
    }
    // Added outside the loop, so an order without rows still has its total.
    add({"<tr><td>", "Total HT: ", o.total, " €", "</td><td></td></tr>"});
    add({"</table>", "<br/><br/>", "<strong>En attente d'un AR de commande</strong>", "<br/><br/>",
         "Cordialement,<br/><br/>", "</BODY></HTML>"});
    return f;
}

// An empty text when the document is the expected one; otherwise where it first departs
// from it: the fragment's number, the fragment and what stands there instead.
inline std::string orderDifference(const QString &document, const ExpectedOrder &expected)
{
    // Converted to UTF-8, and positions from here on count bytes rather than characters.
    const std::string text = document.toStdString();
    const std::vector<std::string> fragments = orderFragments(expected);
    std::size_t at = 0;
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        const std::string &fragment = fragments[i];
        // Pieces must follow each other without a gap. The position moves only after a match, so
        // it cannot pass the end of the text, and a document that stops early compares as
        // different.
        if (text.compare(at, fragment.size(), fragment) != 0) {
            return "fragment " + std::to_string(i) + " expected \"" + fragment + "\" found \""
                   + text.substr(at, fragment.size() + 20) + "\"";
        }
        at += fragment.size();
    }
    // Matching every piece is not enough: text after the last one is a difference too.
    return at == text.size() ? std::string() : "left over: \"" + text.substr(at) + "\"";
}

} // namespace solbargo::testing
