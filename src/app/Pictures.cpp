/*
 * Renders the application's SVG resources and keeps the results for reuse. A table gives each
 * picture its file and size: sharedPicture renders once at that size, while sharedIcon wraps the
 * picture in an engine that renders a size and mode when first asked for it. Both keep their
 * results in a hash per type, emptied when the application object goes. Pixmaps need a running GUI
 * application, so nothing here may be called before it exists.
 */
#include "app/Pictures.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <map>
#include <tuple>

namespace solbargo {

namespace {

// The size does double duty: it is the bitmap size for sharedPicture and the width-to-height ratio
// for every icon size.
struct Drawing {
    const char *file;
    QSize size; // the bitmap size of the picture's role
};

Drawing drawing(Picture picture)
{
    // There is no default case, so a compiler that checks enum switches can point out a missing
    // picture. A new Picture needs its line here, since running past the switch is undefined
    // behaviour.
    switch (picture) {
    case Picture::User: return {"user", {128, 128}};
    case Picture::Padlock: return {"padlock", {128, 128}};
    case Picture::LocationPin: return {"location-pin", {128, 128}};
    case Picture::Basket: return {"basket", {128, 128}};
    case Picture::CameraPhotos: return {"camera-photos", {256, 256}};
    case Picture::CameraCrossed: return {"camera-crossed", {310, 310}};
    case Picture::PdfDocument: return {"pdf", {300, 300}};
    case Picture::DeleteBin: return {"bin", {541, 543}};
    case Picture::PaperPlane: return {"paper-plane", {128, 128}};
    case Picture::LogoMark: return {"logo-mark", {256, 256}};
    case Picture::LogoSlogan: return {"logo-slogan", {760, 260}};
    case Picture::Banner: return {"banner", {760, 64}};
    case Picture::MakerCard: return {"maker-card", {740, 118}};
    case Picture::CategoryNetworkCable: return {"category-network-cable", {256, 256}};
    case Picture::CategoryFibre: return {"category-fibre", {256, 256}};
    case Picture::CategoryElectrical: return {"category-electrical", {256, 256}};
    case Picture::CategoryAudiovisual: return {"category-audiovisual", {256, 256}};
    case Picture::CategoryConnectivity: return {"category-connectivity", {256, 256}};
    case Picture::CategoryMultimedia: return {"category-multimedia", {256, 256}};
    case Picture::CategoryNetwork: return {"category-network", {256, 256}};
    case Picture::CategoryVideoSurveillance: return {"category-video-surveillance", {256, 256}};
    case Picture::CategoryOthers: return {"category-others", {256, 256}};
    case Picture::Back: return {"back", {64, 64}};
    case Picture::Refresh: return {"refresh", {64, 64}};
    case Picture::Clear: return {"clear", {64, 64}};
    case Picture::Reveal: return {"reveal", {64, 64}};
    case Picture::Search: return {"search", {64, 64}};
    case Picture::NavFirst: return {"nav-first", {64, 64}};
    case Picture::NavPrior: return {"nav-prior", {64, 64}};
    case Picture::NavNext: return {"nav-next", {64, 64}};
    case Picture::NavLast: return {"nav-last", {64, 64}};
    }
    Q_UNREACHABLE();
}

QString resourcePath(Picture picture)
{
    // The file name comes from the table, not from the enumerator: DeleteBin gives
    // ":/pictures/bin.svg".
    return QStringLiteral(":/pictures/") + QLatin1String(drawing(picture).file) + QStringLiteral(".svg");
}

// Pictures go with the application object, not after it.
template <typename T> QHash<Picture, T> &cache()
{
    static QHash<Picture, T> made;
    // Initialising this static registers the clean-up exactly once for each T, at the first use of
    // that cache. The routine runs while the application object is being destroyed; without it the
    // pixmaps would last until static destruction, after the GUI they depend on.
    static const bool cleared = [] {
        qAddPostRoutine([] { made.clear(); });
        return true;
    }();
    Q_UNUSED(cleared);
    return made;
}

// The drawing at `size`, transparent around it.
QPixmap render(Picture picture, QSize size)
{
    QPixmap pixmap(size);
    // A new pixmap's pixels are undefined, so they are cleared before the drawing is laid over
    // them.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The drawing is stretched to the whole rectangle, so the caller has to pass a size with the
    // right proportions.
    QSvgRenderer(resourcePath(picture)).render(&painter, QRectF(pixmap.rect()));
    return pixmap;
}

// Draws the picture at the size asked, each size once. Qt's own engine for SVG icons is found
// through a plugin and reads the file once more to check it, before the window can show.
class PictureIconEngine final : public QIconEngine {
public:
    explicit PictureIconEngine(Picture picture) : m_picture(picture) { }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // The largest size of the table's proportions that fits: LogoSlogan, 760 by 260, asked at
        // 76 by 76 gives 76 by 26.
        return drawing(m_picture).size.scaled(size, Qt::KeepAspectRatio);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize drawn = actualSize(size, mode, state);
        // A flat picture can shrink to nothing: Banner, 760 by 64, asked at 10 by 10 comes to 10
        // by 0. There is nothing to paint on then, and nothing is cached.
        if (drawn.isEmpty())
            return {};
        // The key uses the fitted size, so different requests that fit to the same size share one
        // pixmap. The state is left out because it does not alter the drawing.
        const auto key = std::make_tuple(mode, drawn.width(), drawn.height());
        auto it = m_made.find(key);
        if (it == m_made.end()) {
            QPixmap made = render(m_picture, drawn);
            if (mode != QIcon::Normal) { // greyed when disabled, as the style shows it
                QStyleOption option;
                option.palette = QApplication::palette();
                made = QApplication::style()->generatedIconPixmap(mode, made, &option);
            }
            it = m_made.emplace(key, made).first;
        }
        return it->second;
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap made = pixmap(rect.size(), mode, state);
        QRect target(QPoint(), made.size());
        // The pixmap may be smaller than the rectangle in one direction, so it is centred: 76 by
        // 26 in a square of 76 leaves 25 rows free above and below.
        target.moveCenter(rect.center());
        painter->drawPixmap(target, made);
    }
    // The copy takes along the pixmaps already made, which Qt shares rather than duplicates.
    QIconEngine *clone() const override { return new PictureIconEngine(*this); }
    QString key() const override { return QStringLiteral("SolbargoPicture"); }

private:
    Picture m_picture;
    std::map<std::tuple<QIcon::Mode, int, int>, QPixmap> m_made;
};

} // namespace

const QPixmap &sharedPicture(Picture picture)
{
    QHash<Picture, QPixmap> &made = cache<QPixmap>();
    auto it = made.find(picture);
    if (it == made.end())
        it = made.insert(picture, render(picture, drawing(picture).size));
    return *it;
}

const QIcon &sharedIcon(Picture picture)
{
    QHash<Picture, QIcon> &made = cache<QIcon>();
    auto it = made.find(picture);
    // The QIcon takes ownership of the engine. Nothing is rendered yet; that waits for the first
    // size asked.
    if (it == made.end())
        it = made.insert(picture, QIcon(new PictureIconEngine(picture)));
    return *it;
}

} // namespace solbargo
