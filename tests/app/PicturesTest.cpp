// The application's drawings as icons: drawn at the size asked, their shape kept, greyed when
// the control is disabled.

#include "app/Pictures.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

using namespace solbargo;

namespace {

// Draws the SVG straight from the resources, with no icon in between, as the reference for the
// icon's pixels. The renderer stretches the drawing to the rectangle, so the size given must have
// the drawing's own proportions.
QImage drawnDirectly(const QString &file, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels; without this fill the parts left bare by the
    // drawing would differ at random.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/pictures/%1.svg").arg(file)).render(&painter, QRectF(image.rect()));
    return image;
}

QImage imageOf(const QPixmap &pixmap)
{
    // QImage's comparison takes the format into account too, so the icon's image is brought to the
    // one drawnDirectly() uses.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Every pixel that shows is grey: no hue left.
bool greyOnly(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Transparent pixels are skipped, and neighbouring channels may differ by 2 to allow
            // for rounding: (100, 102, 101) passes, (100, 103, 103) does not.
            if (qAlpha(p) > 0 && (qAbs(qRed(p) - qGreen(p)) > 2 || qAbs(qGreen(p) - qBlue(p)) > 2))
                return false;
        }
    return true;
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void iconsAreTheDrawingAtTheSizeAsked_data()
    {
        QTest::addColumn<int>("side");
        for (int side : {16, 22, 64, 128})
            QTest::addRow("%d px", side) << side;
    }
    void iconsAreTheDrawingAtTheSizeAsked()
    {
        QFETCH(int, side);
        const QSize size(side, side);
        const QPixmap pixmap = sharedIcon(Picture::Reveal).pixmap(size);
        QCOMPARE(pixmap.size(), size);
        QCOMPARE(imageOf(pixmap), drawnDirectly(QStringLiteral("reveal"), size));
        QCOMPARE(imageOf(sharedIcon(Picture::Reveal).pixmap(size)), imageOf(pixmap)); // asked again
    }

    void iconsKeepTheDrawingsShape()
    {
        // The banner is 760 by 64.
        QCOMPARE(sharedIcon(Picture::Banner).actualSize(QSize(380, 380)), QSize(380, 32));
        // The width is the limit here: 760 is halved to 380, so 64 becomes 32.
        QCOMPARE(sharedIcon(Picture::Banner).pixmap(QSize(380, 380)).size(), QSize(380, 32));
        QVERIFY(sharedIcon(Picture::Banner).pixmap(QSize(0, 0)).isNull());
    }

    void disabledIconsAreGreyed()
    {
        const QSize size(48, 48);
        const QImage normal = imageOf(sharedIcon(Picture::User).pixmap(size));
        const QImage disabled = imageOf(sharedIcon(Picture::User).pixmap(size, QIcon::Disabled));
        // Without this check a drawing that was grey from the start would pass the next one.
        QVERIFY2(!greyOnly(normal), "the drawing has colours");
        QVERIFY(greyOnly(disabled));
        QCOMPARE(disabled.size(), size);
    }
};

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
