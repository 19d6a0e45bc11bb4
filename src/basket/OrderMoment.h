#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace solbargo {

// A moment as the order writes it: the locale's short date and its long time without the
// time zone ("14/03/2025" and "09:05:07" in French).
struct OrderMoment {
    QString date;
    QString time;
};

OrderMoment orderMoment(const QDateTime &moment, const QLocale &locale = QLocale());

} // namespace solbargo
