/*
 * Builds four tool buttons and lays them side by side across the whole widget. A click steps
 * through nothing here: it emits moveRequested with the Move of that button, and whoever is
 * connected does the stepping.
 */
#include "app/widgets/RecordNavigator.h"

#include "app/Pictures.h"

#include <QToolButton>

namespace solbargo {

RecordNavigator::RecordNavigator(QWidget *parent) : QWidget(parent)
{
    const struct {
        Move move;
        const char *name;
        Picture picture;
        QString spoken;
    } buttons[] = {{Move::First, "firstButton", Picture::NavFirst, tr("Premier")},
                   {Move::Prior, "priorButton", Picture::NavPrior, tr("Précédent")},
                   {Move::Next, "nextButton", Picture::NavNext, tr("Suivant")},
                   {Move::Last, "lastButton", Picture::NavLast, tr("Dernier")}};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(buttons[i].name));
        button->setAccessibleName(buttons[i].spoken);
        button->setIcon(sharedIcon(buttons[i].picture));
        connect(button, &QToolButton::clicked, this, [this, move = buttons[i].move] { emit moveRequested(move); });
        m_buttons[i] = button;
    }
}

void RecordNavigator::resizeEvent(QResizeEvent *)
{
    const int count = static_cast<int>(std::size(m_buttons));
    for (int i = 0; i < count; ++i) {
        // Both edges come from the full width, so the rounding never adds up and no gap is left. A
        // width of 101 gives lefts 0, 25, 50 and 75, and the last button ends at 101, one pixel
        // wider.
        const int left = width() * i / count;
        const int right = width() * (i + 1) / count;
        m_buttons[i]->setGeometry(left, 0, right - left, height());
        m_buttons[i]->setIconSize(QSize(height() - 14, height() - 14));
    }
}

} // namespace solbargo
