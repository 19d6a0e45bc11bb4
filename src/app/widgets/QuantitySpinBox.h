#pragma once

#include <QSpinBox>

namespace solbargo {

// A whole number of articles from the minimum to the maximum. What is typed stays as it is
// typed, a mistake too ("2,5", "0", "-1", "99999"): it is never turned into another number,
// and hasAcceptableInput() says whether it is one the box takes.
class QuantitySpinBox final : public QSpinBox {
    Q_OBJECT

public:
    explicit QuantitySpinBox(QWidget *parent = nullptr);

signals:
    // The text changed, whether it is a quantity or not (a spin box tells only of the former).
    void textTyped();

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
    // A text the box does not take is left as it is when the focus goes elsewhere, where a
    // spin box would put back the last number it took.
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace solbargo
