/*
 * Gives the window the embedded dark style sheet, a 12-pixel font and a filled dark background; if
 * the sheet cannot be opened, the font and background are still set.
 */
#include "app/WindowStyle.h"

#include <QFile>
#include <QWidget>

namespace solbargo {

void applyWindowStyle(QWidget &window)
{
    QFile sheet(QStringLiteral(":/style/dark.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        window.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    QFont font;
    font.setPixelSize(12);
    window.setFont(font);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x20, 0x22, 0x26));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

} // namespace solbargo
