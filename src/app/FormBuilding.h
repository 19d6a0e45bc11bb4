#pragma once

#include "Pictures.h"

#include <QRect>
#include <QRgb>
#include <QString>

class QFrame;
class QLabel;
class QToolButton;
class QWidget;

// Small helpers that give the window's controls their names, places and looks.
namespace solbargo::building {

// Font and colour of a control's text; zero values keep what the style gives.
struct TextLook {
    int pixelSize = 0;
    bool bold = false;
    QRgb colour = 0;
    bool underline = false;
};

template <typename W>
W *named(W *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

void setTextLook(QWidget *widget, const TextLook &look);

QWidget *makeLayout(QWidget *parent, const char *name, const QRect &geometry);
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry,
                  Qt::Alignment alignment, const TextLook &look = {});
QFrame *makeToolBar(QWidget *parent, const char *name, const QRect &geometry);
QToolButton *makeToolButton(QWidget *parent, const char *name, Picture icon, const QRect &geometry);

} // namespace solbargo::building
