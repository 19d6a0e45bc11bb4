#pragma once

#include <QString>

class QRandomGenerator;

namespace solbargo {

// "Stock: " and the stock column's text, as a signed-in customer sees it.
QString stockText(const QString &quantity);

// What a guest sees instead of the real stock: a number drawn from 0 to 999.
QString guestStockText(QRandomGenerator &random);

} // namespace solbargo
