#include "PhotoPainter.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace solbargo::demo {
namespace {

constexpr int kSide = 320;

int hueOf(PhotoKind kind)
{
    static constexpr int hues[] = {210, 190, 45, 280, 150, 330, 120, 0, 30};
    return hues[int(kind)];
}

void drawCable(QPainter &p, const QColor &c)
{
    p.setPen(QPen(c, 14, Qt::SolidLine, Qt::RoundCap));
    for (int r = 40; r <= 100; r += 20)
        p.drawEllipse(QPointF(0, 0), r, r * 0.8);
    p.drawLine(QPointF(100, 0), QPointF(130, 90));
    p.setBrush(c.darker(140));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(115, 85, 34, 44), 5, 5);
}

void drawFibre(QPainter &p, const QColor &c)
{
    for (int i = 0; i < 6; ++i) {
        QPainterPath path(QPointF(-120, -60 + i * 24));
        path.cubicTo(QPointF(-40, -120 + i * 30), QPointF(40, 100 - i * 30), QPointF(120, -60 + i * 24));
        p.setPen(QPen(QColor::fromHsv((hueOf(PhotoKind::Fibre) + i * 40) % 360, 200, 255), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(-120, 0), 18, 70);
}

void drawBolt(QPainter &p, const QColor &c)
{
    const QPointF bolt[] = {{20, -120}, {-60, 10}, {-5, 10}, {-30, 120}, {60, -20}, {5, -20}, {40, -120}};
    p.setPen(QPen(c.darker(160), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    p.drawPolygon(bolt, 7);
}

void drawScreen(QPainter &p, const QColor &c)
{
    p.setPen(QPen(c.darker(180), 8));
    p.setBrush(c.lighter(130));
    p.drawRoundedRect(QRectF(-120, -90, 240, 140), 8, 8);
    p.setBrush(c.darker(180));
    p.drawRect(QRectF(-10, 50, 20, 40));
    p.drawRect(QRectF(-60, 90, 120, 12));
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    const QPointF play[] = {{-20, -50}, {-20, 10}, {30, -20}};
    p.drawPolygon(play, 3);
}

void drawPlug(QPainter &p, const QColor &c)
{
    p.setPen(QPen(c.darker(170), 6));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(-70, -60, 140, 110), 10, 10);
    p.setBrush(c.darker(200));
    p.drawRect(QRectF(-30, 50, 60, 40));
    p.setBrush(QColor(230, 190, 60));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i)
        p.drawRect(QRectF(-56 + i * 14, -55, 8, 40));
    p.setPen(QPen(c.darker(200), 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 90), QPointF(0, 130));
}

void drawSpeaker(QPainter &p, const QColor &c)
{
    p.setPen(QPen(c.darker(170), 6));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(-80, -120, 160, 240), 16, 16);
    p.setBrush(c.darker(220));
    p.drawEllipse(QPointF(0, 40), 55, 55);
    p.drawEllipse(QPointF(0, -70), 25, 25);
    p.setBrush(c.lighter(150));
    p.drawEllipse(QPointF(0, 40), 18, 18);
}

void drawSwitch(QPainter &p, const QColor &c)
{
    p.setPen(QPen(c.darker(170), 6));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(-135, -40, 270, 80), 6, 6);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 8; ++i) {
            p.setBrush(QColor(30, 30, 30));
            p.drawRect(QRectF(-110 + i * 24, -28 + row * 30, 18, 20));
            p.setBrush((i + row) % 3 ? QColor(90, 220, 90) : QColor(240, 170, 40));
            p.drawEllipse(QPointF(-101 + i * 24, -31 + row * 30), 2.5, 2.5);
        }
}

void drawCamera(QPainter &p, const QColor &c)
{
    p.setPen(QPen(c.darker(170), 6));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(QRectF(-110, -50, 200, 90), 20, 20);
    p.setBrush(c.darker(150));
    p.drawRect(QRectF(-20, 40, 30, 60));
    p.drawRect(QRectF(-70, 100, 130, 14));
    p.setBrush(QColor(20, 20, 30));
    p.drawEllipse(QPointF(90, -5), 38, 38);
    p.setBrush(QColor(60, 90, 160));
    p.drawEllipse(QPointF(90, -5), 18, 18);
}

void drawTools(QPainter &p, const QColor &c)
{
    // A screwdriver crossed with a spanner.
    p.setPen(QPen(c.darker(170), 18, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-90, 90), QPointF(60, -60));
    p.setPen(Qt::NoPen);
    p.setBrush(c.darker(170));
    p.drawEllipse(QPointF(75, -75), 40, 40);
    p.setBrush(QColor::fromHsv(c.hue(), 25, 250));
    p.drawRect(QRectF(68, -120, 14, 50));
    p.setPen(QPen(c, 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-90, -90), QPointF(90, 90));
    p.setPen(QPen(c.darker(200), 26, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-100, -100), QPointF(-45, -45));
}

} // namespace

std::string paintProductPhoto(PhotoKind kind, int variant)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    const int hue = (hueOf(kind) + (variant * 7) % 40) % 360;
    const QColor accent = QColor::fromHsv(hue, 170 + variant % 60, 200 + variant % 50);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, kSide, kSide);
    background.setColorAt(0, QColor::fromHsv(hue, 25, 250));
    background.setColorAt(1, QColor::fromHsv(hue, 60, 205));
    p.fillRect(image.rect(), background);
    QRadialGradient shadow(QPointF(kSide / 2.0, kSide * 0.86), kSide * 0.4);
    shadow.setColorAt(0, QColor(0, 0, 0, 70));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(image.rect(), shadow);

    p.translate(kSide / 2.0, kSide / 2.0);
    p.rotate((variant % 5 - 2) * 6.0);
    p.scale(0.9 + (variant % 3) * 0.05, 0.9 + (variant % 3) * 0.05);
    switch (kind) {
    case PhotoKind::Cable: drawCable(p, accent); break;
    case PhotoKind::Fibre: drawFibre(p, accent); break;
    case PhotoKind::Electrical: drawBolt(p, accent); break;
    case PhotoKind::Audiovisual: drawScreen(p, accent); break;
    case PhotoKind::Connectivity: drawPlug(p, accent); break;
    case PhotoKind::Multimedia: drawSpeaker(p, accent); break;
    case PhotoKind::Network: drawSwitch(p, accent); break;
    case PhotoKind::Surveillance: drawCamera(p, accent); break;
    case PhotoKind::Other: drawTools(p, accent); break;
    }
    p.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG");
    return png.toStdString();
}

} // namespace solbargo::demo
