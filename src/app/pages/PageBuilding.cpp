/*
 * Makes the containers, labels, bars and buttons a page is built from, each passed through
 * named(), which hands the widget back in its own type for further settings, and chains controls
 * for the Tab key.
 */
#include "app/pages/PageBuilding.h"

#include "app/widgets/ElidedText.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace solbargo::building {

QWidget *makeContainer(QWidget *parent, const char *name, const QRect &geometry)
{
    return named(new QWidget(parent), name, geometry);
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry,
                  Qt::Alignment alignment, const TextLook &look)
{
    auto *label = named(new ElidedLabel(text, parent), name, geometry);
    label->setAlignment(alignment);
    // Texts come from the server or the settings: never read as markup.
    label->setTextFormat(Qt::PlainText);
    setTextLook(label, look);
    return label;
}

QFrame *makeToolBar(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *bar = named(new QFrame(parent), name, geometry);
    bar->setProperty("toolbar", true);
    return bar;
}

QToolButton *makeToolButton(QWidget *parent, const char *name, Picture icon, const QRect &geometry)
{
    auto *button = named(new QToolButton(parent), name, geometry);
    button->setIcon(sharedIcon(icon));
    // Three fifths of the shorter side, rounded down: a button of 40 × 40 gets an icon of 24, one
    // of 48 × 48 an icon of 28.
    const int side = qMin(geometry.width(), geometry.height()) * 3 / 5;
    button->setIconSize(QSize(side, side));
    button->setAutoRaise(true);
    // A click leaves the focus where it is; Tab still reaches the button.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void tabOrder(const QList<QWidget *> &controls)
{
    // Starts at the second control, so a list of none or one sets nothing.
    for (qsizetype at = 1; at < controls.size(); ++at)
        QWidget::setTabOrder(controls[at - 1], controls[at]);
}

} // namespace solbargo::building
