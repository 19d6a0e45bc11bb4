#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <initializer_list>

class QWidget;

namespace solbargo {

// How a page grows with the window. Pages are built for a window of 380 × 640; on a larger
// one each control keeps its place and size from the edges it is anchored to: its left and
// top (the default), its right or bottom margin, both edges (it stretches) or its centre.
// A control grows with its parent: a page's controls with the page, a bar's with the bar.
class PageAnchors {
public:
    enum class Across { Left, Right, Stretch, Centre };
    enum class Down { Top, Bottom, Stretch, Centre };

    // The page's size its controls are built for.
    static constexpr QSize BuiltSize{380, 640};

    explicit PageAnchors(QWidget *page) : m_page(page) { }

    // Takes the control's geometry now as its place at the built size: called once the page
    // is built, for a parent before its children.
    void add(QWidget *control, Across across, Down down = Down::Top);
    void add(std::initializer_list<QWidget *> controls, Across across, Down down = Down::Top);
    // Places every control added for the page's present size (never smaller than built).
    void place() const;

private:
    struct Anchor {
        QWidget *control;
        QRect built;
        QSize parentBuilt;
        Across across;
        Down down;
    };

    QWidget *m_page;
    QList<Anchor> m_anchors;
};

} // namespace solbargo
