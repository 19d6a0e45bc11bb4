#pragma once

#include <QString>

class QRandomGenerator;

namespace solbargo {

// "Stock: ", in French in what is kept (baskets, saved lists); the window shows it in its
// language, translated in the context "solbargo::StockText".
QString stockWord();

// "Stock: " and the stock column's text, as a signed-in customer sees it.
QString stockText(const QString &quantity);

// What a guest sees instead of the real stock: a number drawn from 0 to 999.
QString guestStockText(QRandomGenerator &random);

} // namespace solbargo
