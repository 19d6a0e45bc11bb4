#pragma once

#include <QObject>

class QWidget;

namespace solbargo {

// Return takes the focus out of the field, as the keyboard's Done key does on a phone.
class FocusOutOnReturn final : public QObject {
    Q_OBJECT

public:
    // Does nothing for a field that already has it.
    static void attach(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace solbargo
