#include "basket/OrderMoment.h"

namespace solbargo {

namespace {

// The locale's long time format less its time-zone field: an order states the time of the
// desk it was made at, as the mail readers show it.
QString timeFormatWithoutZone(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't') {
            kept += c;
            continue;
        }
        while (i + 1 < format.size() && format[i + 1] == u't')
            ++i;
        // The separator written before the zone goes with it.
        while (kept.endsWith(u' '))
            kept.chop(1);
    }
    return kept.trimmed();
}

} // namespace

OrderMoment orderMoment(const QDateTime &moment, const QLocale &locale)
{
    return {locale.toString(moment.date(), QLocale::ShortFormat),
            locale.toString(moment.time(), timeFormatWithoutZone(locale))};
}

} // namespace solbargo
