#pragma once

#include <QWidget>

class QToolButton;

namespace solbargo {

// The buttons that step through the records of a table: first, prior, next and last.
class RecordNavigator final : public QWidget {
    Q_OBJECT

public:
    enum class Move { First, Prior, Next, Last };
    Q_ENUM(Move)

    explicit RecordNavigator(QWidget *parent = nullptr);

signals:
    void moveRequested(RecordNavigator::Move move);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_buttons[4];
};

} // namespace solbargo
