#pragma once

#include "app/Pictures.h"
#include "app/widgets/TextLook.h"

#include <QList>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QToolButton;
class QWidget;

// Small helpers that give the pages' controls their names, places and looks. A control's
// object name is its member name without "m_", so that a reader and a test find it by the
// same name.
namespace solbargo::building {

template <typename W> W *named(W *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QWidget *makeContainer(QWidget *parent, const char *name, const QRect &geometry);
// Labels shorten a text that does not fit (ElidedLabel).
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry,
                  Qt::Alignment alignment, const TextLook &look = {});
QFrame *makeToolBar(QWidget *parent, const char *name, const QRect &geometry);
QToolButton *makeToolButton(QWidget *parent, const char *name, Picture icon, const QRect &geometry);
// Tab goes from each control to the next one given: the page's reading order, where the
// order the controls were made in is another.
void tabOrder(const QList<QWidget *> &controls);

} // namespace solbargo::building
