/*
 * Paints PNG pictures with QPainter: a square product photo and a wide order banner. Both fill a
 * QImage with an opaque background, move the origin to where a pictogram belongs and let
 * drawPictogram choose the function for its kind. Those functions draw around (0, 0) in units of
 * their own, so position, tilt and size come from the caller's transform alone. They change pens
 * and brushes on the shared painter without restoring them, so a caller that goes on drawing must
 * save and restore.
 */
#include "PhotoPainter.h"

#include <QBuffer>
#include <QFont>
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
    // Indexed by the enum's value, so the order must follow PhotoKind: Surveillance is 7 and gets
    // hue 0. A new kind needs an entry here and a case in drawPictogram.
    static constexpr int hues[] = {210, 190, 45, 280, 150, 330, 120, 0, 30};
    return hues[int(kind)];
}

void drawCable(QPainter &p, const QColor &c)
{
    p.setPen(QPen(c, 14, Qt::SolidLine, Qt::RoundCap));
    // The loops have radii 40, 60, 80 and 100. They are filled with the brush the caller left:
    // none in a product photo, a faint white on the banner.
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
        // The ends of neighbouring strands lie 24 units apart, but the control points pull them
        // together: halfway along, at x = 0, strand i is at y = -22.5 + 6 * i, only 6 units from
        // the next.
        QPainterPath path(QPointF(-120, -60 + i * 24));
        path.cubicTo(QPointF(-40, -120 + i * 30), QPointF(40, 100 - i * 30), QPointF(120, -60 + i * 24));
        // The colours step by 40 degrees from the Fibre hue: 190, 230 and so on up to 390 % 360 =
        // 30. The accent colour is used only for the ellipse over the left ends.
        p.setPen(
            QPen(QColor::fromHsv((hueOf(PhotoKind::Fibre) + i * 40) % 360, 200, 255), 6, Qt::SolidLine, Qt::RoundCap));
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
    // drawPolygon closes the outline from the seventh point back to the first.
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
    // Centred on the screen's middle: the triangle spans y from -50 to 10 and the screen from -90
    // to 50, both around -20.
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
    // Drawn after the dark disc of the same centre, or it would be hidden.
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
            // Orange where i + row divides by 3: ports 0, 3 and 6 in the upper row, 2 and 5 in the
            // lower one.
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
    // Centred on the body's right edge, x = 90, so that half of the lens stands out.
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
    // The same tint as the top left corner of the photo's background, which makes this bar look
    // like a notch cut into the disc.
    p.setBrush(QColor::fromHsv(c.hue(), 25, 250));
    p.drawRect(QRectF(68, -120, 14, 50));
    p.setPen(QPen(c, 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-90, -90), QPointF(90, 90));
    p.setPen(QPen(c.darker(200), 26, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-100, -100), QPointF(-45, -45));
}

void drawPictogram(QPainter &p, PhotoKind kind, const QColor &c)
{
    // There is no default, so that a compiler can warn about a kind without a case.
    switch (kind) {
    case PhotoKind::Cable: drawCable(p, c); break;
    case PhotoKind::Fibre: drawFibre(p, c); break;
    case PhotoKind::Electrical: drawBolt(p, c); break;
    case PhotoKind::Audiovisual: drawScreen(p, c); break;
    case PhotoKind::Connectivity: drawPlug(p, c); break;
    case PhotoKind::Multimedia: drawSpeaker(p, c); break;
    case PhotoKind::Network: drawSwitch(p, c); break;
    case PhotoKind::Surveillance: drawCamera(p, c); break;
    case PhotoKind::Other: drawTools(p, c); break;
    }
}

std::string pngBytes(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Both pictures are opaque, so dropping the alpha channel loses nothing.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG");
    return png.toStdString();
}

} // namespace

std::string paintProductPhoto(PhotoKind kind, int variant)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // With variant 10 the shift is 70 % 40 = 30, so a Cable (210) gets hue 240. For variants from
    // 0 up, saturation stays within 170 to 229 and value within 200 to 249, below the 255 that
    // fromHsv accepts.
    const int hue = (hueOf(kind) + (variant * 7) % 40) % 360;
    const QColor accent = QColor::fromHsv(hue, 170 + variant % 60, 200 + variant % 50);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, kSide, kSide);
    background.setColorAt(0, QColor::fromHsv(hue, 25, 250));
    background.setColorAt(1, QColor::fromHsv(hue, 60, 205));
    // A new QImage holds undefined pixels, so this first fill has to be opaque and cover the whole
    // picture.
    p.fillRect(image.rect(), background);
    QRadialGradient shadow(QPointF(kSide / 2.0, kSide * 0.86), kSide * 0.4);
    shadow.setColorAt(0, QColor(0, 0, 0, 70));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(image.rect(), shadow);

    p.translate(kSide / 2.0, kSide / 2.0);
    // Turns about the picture's centre, because the translation comes first. Variant 7 gives (2 -
    // 2) * 6 = 0 degrees and a scale of 0.95; the pairs of tilt and size repeat after 15 variants.
    p.rotate((variant % 5 - 2) * 6.0);
    p.scale(0.9 + (variant % 3) * 0.05, 0.9 + (variant % 3) * 0.05);
    drawPictogram(p, kind, accent);
    // Painting has to end before the image is read.
    p.end();
    return pngBytes(image);
}

std::string paintOrderBanner()
{
    constexpr int kWidth = 1200, kHeight = 240;
    const QColor navy(0x0d, 0x1b, 0x2a), blue(0x1e, 0x88, 0xc8), orange(0xf5, 0xa6, 0x23);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, kWidth, kHeight);
    sky.setColorAt(0, navy);
    sky.setColorAt(1, QColor(0x16, 0x32, 0x4f));
    p.fillRect(image.rect(), sky);
    p.fillRect(QRect(0, kHeight - 14, kWidth, 14), orange);

    // The mark: an "S" in a ringed disc, as on the application's login page.
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawEllipse(QPointF(125, 113), 82, 82);
    // Stays in force for the S too: drawPath would otherwise fill the area between its curves.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(orange, 7));
    p.drawEllipse(QPointF(125, 113), 68, 68);
    QPainterPath s(QPointF(152, 84));
    s.cubicTo(QPointF(145, 75), QPointF(135, 71), QPointF(125, 71));
    s.cubicTo(QPointF(109, 71), QPointF(99, 80), QPointF(99, 92));
    s.cubicTo(QPointF(99, 121), QPointF(155, 106), QPointF(155, 132));
    s.cubicTo(QPointF(155, 145), QPointF(143, 154), QPointF(126, 154));
    s.cubicTo(QPointF(113, 154), QPointF(103, 149), QPointF(96, 140));
    p.setPen(QPen(Qt::white, 13, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(s);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(80);
    title.setBold(true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QPointF(240, 128), QStringLiteral("SOLBARGO"));
    QFont tagline(QStringLiteral("DejaVu Sans"));
    tagline.setPixelSize(34);
    p.setFont(tagline);
    p.setPen(orange);
    p.drawText(QPointF(244, 182), QStringLiteral("Le catalogue pro, livré demain"));

    // Four of the catalogue's pictograms on the right.
    const PhotoKind kinds[] = {PhotoKind::Cable, PhotoKind::Fibre, PhotoKind::Network, PhotoKind::Surveillance};
    // The discs are centred at x = 884, 972, 1060 and 1148, so the last one ends at 1188 of 1200.
    // Without save and restore the translations and scales would add up from one round to the
    // next.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(884 + i * 88, 100);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 28));
        p.drawEllipse(QPointF(0, 0), 40, 40);
        p.scale(0.23, 0.23);
        drawPictogram(p, kinds[i], QColor::fromHsv(hueOf(kinds[i]), 150, 250));
        p.restore();
    }
    p.end();
    return pngBytes(image);
}

} // namespace solbargo::demo
