/*
 * Makes the plain widgets the pages are built from, each named and placed through named() and
 * owned by its Qt parent.
 */
#include "FormBuilding.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace solbargo::building {

// Size and colour are left alone at zero, but bold and underline are set either way, so false
// turns an inherited one off. The colour goes through QColor::name(), which drops the alpha:
// 0xFFDC143C becomes #dc143c.
void setTextLook(QWidget *widget, const TextLook &look)
{
    // Starts from what the parent gives, face and width included.
    QFont font = widget->font();
    if (look.pixelSize > 0)
        font.setPixelSize(look.pixelSize);
    font.setBold(look.bold);
    font.setUnderline(look.underline);
    widget->setFont(font);
    // A control's own style sheet wins over the window's, which gives every text its
    // light default colour.
    if (look.colour != 0)
        widget->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(look.colour).name()));
}

QWidget *makeLayout(QWidget *parent, const char *name, const QRect &geometry)
{
    return named(new QWidget(parent), name, geometry);
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry,
                  Qt::Alignment alignment, const TextLook &look)
{
    auto *label = named(new QLabel(text, parent), name, geometry);
    label->setAlignment(alignment);
    setTextLook(label, look);
    return label;
}

QFrame *makeToolBar(QWidget *parent, const char *name, const QRect &geometry)
{
    // A dynamic property that style sheets can select on, set before the bar is first shown and
    // styled.
    auto *bar = named(new QFrame(parent), name, geometry);
    bar->setProperty("toolbar", true);
    return bar;
}

QToolButton *makeToolButton(QWidget *parent, const char *name, Picture icon, const QRect &geometry)
{
    auto *button = named(new QToolButton(parent), name, geometry);
    button->setIcon(sharedIcon(icon));
    // Three fifths of the shorter side, rounded down, so the icon stays square: a 40 by 48 button
    // gets 24.
    const int side = qMin(geometry.width(), geometry.height()) * 3 / 5;
    button->setIconSize(QSize(side, side));
    button->setAutoRaise(true);
    return button;
}

} // namespace solbargo::building
