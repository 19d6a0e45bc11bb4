#include "app/widgets/TextLook.h"

#include <QColor>
#include <QWidget>

namespace solbargo {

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

} // namespace solbargo
