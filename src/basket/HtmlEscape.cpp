/*
 * Escapes text for HTML in one pass over its characters, so the & of a reference just written is
 * not escaped again: a<b becomes a&lt;b.
 */
#include "basket/HtmlEscape.h"

namespace solbargo {

QString htmlEscaped(QStringView text)
{
    QString escaped;
    // Room for text with nothing to escape; the string grows by itself when references make it
    // longer.
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': escaped += QLatin1String("&amp;"); break;
        case u'<': escaped += QLatin1String("&lt;"); break;
        case u'>': escaped += QLatin1String("&gt;"); break;
        case u'"': escaped += QLatin1String("&quot;"); break;
        case u'\'': escaped += QLatin1String("&#39;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace solbargo
