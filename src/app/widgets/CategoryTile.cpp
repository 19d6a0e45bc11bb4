/*
 * Builds a tile from a round picture above a caption of fixed height. A tap filter on the circle,
 * not on the whole tile, triggers the tile's own signal.
 */
#include "app/widgets/CategoryTile.h"

#include "app/Colours.h"
#include "app/widgets/PictureShape.h"
#include "app/widgets/Shadow.h"
#include "app/widgets/TapFilter.h"
#include "app/widgets/TextLook.h"

#include <QLabel>
#include <QVBoxLayout>

namespace solbargo {

CategoryTile::CategoryTile(Picture picture, const QString &caption, int captionHeight, QWidget *parent)
    : QFrame(parent),
      m_circle(new PictureShape(PictureShape::Shape::Circle, picture, this)),
      m_caption(new QLabel(caption, this))
{
    m_circle->setCursor(Qt::PointingHandCursor);
    // The circle shows no text, so a screen reader is given the caption as its name.
    m_circle->setAccessibleName(caption);
    connect(TapFilter::attach(m_circle), &TapFilter::tapped, this, &CategoryTile::tapped);
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_caption->setFixedHeight(captionHeight);
    setTextLook(m_caption, {.bold = true, .colour = colour::Lightyellow});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->setSpacing(0);
    // Only the circle stretches: it takes the height that the caption and the top margin leave.
    layout->addWidget(m_circle, 1);
    layout->addWidget(m_caption);
    setGraphicsEffect(makeShadow(this));
}

} // namespace solbargo
