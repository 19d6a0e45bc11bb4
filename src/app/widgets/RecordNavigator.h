#pragma once

#include <QWidget>

class QToolButton;

namespace solbargo {

// The buttons that step through the records of a table: first, prior, next and last.
class RecordNavigator final : public QWidget {
    Q_OBJECT

public:
    enum NavigateButton { nbFirst, nbPrior, nbNext, nbLast };
    Q_ENUM(NavigateButton)

    explicit RecordNavigator(QWidget *parent = nullptr);

signals:
    void clicked(RecordNavigator::NavigateButton button);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_buttons[4];
};

} // namespace solbargo
