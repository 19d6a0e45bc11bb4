#pragma once

#include <QLabel>
#include <QString>

class QFontMetrics;
class QRect;

namespace solbargo {

// The text as it fits the box drawn with those flags (alignment, word wrap): whole when it
// fits; otherwise words are dropped from the end and "…" put in their place, so that no word
// or number is cut in its middle. A single word too wide for the box is cut at a character.
QString elidedToFit(const QString &text, const QFontMetrics &metrics, const QRect &box, int flags);

// A label that shortens its text that way when it does not fit; text() stays whole.
class ElidedLabel final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace solbargo
