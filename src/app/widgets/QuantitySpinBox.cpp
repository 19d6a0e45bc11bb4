#include "app/widgets/QuantitySpinBox.h"

namespace solbargo {

QValidator::State QuantitySpinBox::validate(QString &input, int &) const
{
    if (input.isEmpty())
        return QValidator::Intermediate;
    for (const QChar c : input) {
        if (c < u'0' || c > u'9')
            return QValidator::Invalid;
    }
    bool ok = false;
    const int value = input.toInt(&ok);
    if (!ok || value > maximum())
        return QValidator::Invalid;
    return value < minimum() ? QValidator::Intermediate : QValidator::Acceptable;
}

int QuantitySpinBox::valueFromText(const QString &text) const
{
    return text.toInt();
}

QString QuantitySpinBox::textFromValue(int value) const
{
    return QString::number(value);
}

} // namespace solbargo
