/*
 * A spin box that lets anything be typed but accepts only plain digits within its range. Changes
 * of the text are passed on through textTyped as they happen, acceptable or not.
 */
#include "app/widgets/QuantitySpinBox.h"

#include <QLineEdit>

namespace solbargo {

QuantitySpinBox::QuantitySpinBox(QWidget *parent) : QSpinBox(parent)
{
    connect(lineEdit(), &QLineEdit::textChanged, this, &QuantitySpinBox::textTyped);
}

QValidator::State QuantitySpinBox::validate(QString &input, int &) const
{
    // At most nine digits, so that toInt() cannot overflow: 999999999 still fits an int.
    bool digitsOnly = !input.isEmpty() && input.size() <= 9;
    for (const QChar c : input)
        digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
    const int value = digitsOnly ? input.toInt() : 0;
    // Anything may be typed; only a whole number in range is taken.
    return digitsOnly && value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

int QuantitySpinBox::valueFromText(const QString &text) const
{
    return text.toInt();
}

QString QuantitySpinBox::textFromValue(int value) const
{
    return QString::number(value);
}

void QuantitySpinBox::focusOutEvent(QFocusEvent *event)
{
    if (hasAcceptableInput())
        return QSpinBox::focusOutEvent(event);
    // Goes past QSpinBox, whose handling would replace unacceptable text with a valid value; what
    // was typed stays visible.
    QWidget::focusOutEvent(event);
}

} // namespace solbargo
