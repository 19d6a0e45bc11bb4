#pragma once

#include <QLabel>
#include <QTimer>

namespace solbargo {

// A short note over the window ("Ajouté au panier") that says an action worked and goes by
// itself after a moment; nothing to close, nothing in the way.
class NoteLabel final : public QLabel {
    Q_OBJECT

public:
    static constexpr int ShownMs = 1800;

    explicit NoteLabel(QWidget *parent = nullptr);

    void flash(const QString &text);

private:
    QTimer m_hide;
};

} // namespace solbargo
