#include "common/AsciiText.h"

#include <algorithm>

namespace solbargo {

QString asciiUpperCase(QStringView text)
{
    QString upper(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(upper.data());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        *out++ = u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u;
    }
    return upper;
}

bool constantTimeEquals(QStringView a, QStringView b)
{
    // Every position of the longer text is visited, and nothing branches on the characters.
    const qsizetype length = std::max(a.size(), b.size());
    char16_t difference = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t x = i < a.size() ? a[i].unicode() : char16_t(0);
        const char16_t y = i < b.size() ? b[i].unicode() : char16_t(0);
        difference |= char16_t(x ^ y);
    }
    // Read through a volatile so the loop above cannot be cut short by the optimiser.
    volatile char16_t result = difference;
    return result == 0;
}

void wipeText(QString &text)
{
    if (text.isDetached()) {
        volatile char16_t *characters = reinterpret_cast<volatile char16_t *>(text.data());
        for (qsizetype i = 0; i < text.size(); ++i)
            characters[i] = 0;
    }
    text = QString();
}

} // namespace solbargo
