#pragma once

#include <QSpinBox>

namespace solbargo {

// A whole number of articles: digits only. Any other character is refused as it is typed,
// so that no separator can be read as a digit group ("2,5" is not 25).
class QuantitySpinBox final : public QSpinBox {
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
};

} // namespace solbargo
