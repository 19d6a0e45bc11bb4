#pragma once

#include <QRgb>

class QWidget;

namespace solbargo {

// Font and colour of a control's text; zero values keep what the style gives.
struct TextLook {
    int pixelSize = 0;
    bool bold = false;
    QRgb colour = 0;
    bool underline = false;
};

void setTextLook(QWidget *widget, const TextLook &look);

} // namespace solbargo
