#pragma once

#include <QCoreApplication>
#include <QString>

namespace solbargo {

// A quantity ordered is a whole number from 1 to MaximumQuantity, however it is entered: on
// the article's page or in a quick order.
inline constexpr int MaximumQuantity = 9999;

// Why a quantity is refused, as the buyer reads it: "Quantité : un nombre entier de 1 à 9999".
inline QString quantityRuleText()
{
    return QCoreApplication::translate("solbargo::QuantityRule", "Quantité : un nombre entier de 1 à %1")
        .arg(MaximumQuantity);
}

} // namespace solbargo
