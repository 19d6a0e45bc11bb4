#include "app/pages/PageAnchors.h"

#include <QWidget>

#include <utility>

namespace solbargo {

namespace {

// Both directions name their anchors in the same order: the start edge, the end edge, both
// edges, the centre.
static_assert(int(PageAnchors::Across::Right) == int(PageAnchors::Down::Bottom)
              && int(PageAnchors::Across::Stretch) == int(PageAnchors::Down::Stretch)
              && int(PageAnchors::Across::Centre) == int(PageAnchors::Down::Centre));

// The start and length of a control's span on a parent `grown` wider (or taller).
std::pair<int, int> span(int start, int length, int grown, PageAnchors::Across anchor)
{
    switch (anchor) {
    case PageAnchors::Across::Left: break;
    case PageAnchors::Across::Right: return {start + grown, length};
    case PageAnchors::Across::Stretch: return {start, length + grown};
    case PageAnchors::Across::Centre: return {start + grown / 2, length};
    }
    return {start, length};
}

} // namespace

void PageAnchors::add(QWidget *control, Across across, Down down)
{
    QWidget *parent = control->parentWidget();
    // The page itself may not have its size yet; its rows and bars have theirs.
    const QSize parentBuilt = parent == m_page ? BuiltSize : parent->size();
    m_anchors.append({control, control->geometry(), parentBuilt, across, down});
}

void PageAnchors::add(std::initializer_list<QWidget *> controls, Across across, Down down)
{
    for (QWidget *control : controls)
        add(control, across, down);
}

void PageAnchors::place() const
{
    for (const Anchor &anchor : m_anchors) {
        const QSize grown = (anchor.control->parentWidget()->size() - anchor.parentBuilt).expandedTo(QSize(0, 0));
        const auto [x, width] = span(anchor.built.x(), anchor.built.width(), grown.width(), anchor.across);
        const auto [y, height] =
            span(anchor.built.y(), anchor.built.height(), grown.height(), PageAnchors::Across(anchor.down));
        anchor.control->setGeometry(x, y, width, height);
    }
}

} // namespace solbargo
