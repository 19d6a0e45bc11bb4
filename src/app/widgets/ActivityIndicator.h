#pragma once

#include <QBasicTimer>
#include <QWidget>

namespace solbargo {

// A turning wheel of spokes. It turns while it is both enabled and shown.
class ActivityIndicator final : public QWidget {
    Q_OBJECT

public:
    explicit ActivityIndicator(QWidget *parent = nullptr);

    bool isTurning() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateTurning();

    QBasicTimer m_timer;
    int m_step = 0;
};

} // namespace solbargo
