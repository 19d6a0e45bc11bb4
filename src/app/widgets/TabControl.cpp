/*
 * Stacks pages in one widget and changes the current one at once, with show(), or by sliding two
 * pages side by side, with slideTo(). A slide runs a nested event loop, so other code,
 * SetActiveTab() included, may run before slideTo() returns. m_slideLoop is set during that time
 * and makes a second slide refused.
 */
#include "TabControl.h"

#include <QEventLoop>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace solbargo {

int slideEntryOffset(int fromIndex, int toIndex, int width)
{
    return toIndex < fromIndex ? -width : width;
}

TabControl::TabControl(QWidget *parent) : QWidget(parent), m_slide(new QParallelAnimationGroup(this))
{
}

void TabControl::addTab(QWidget *page)
{
    page->setParent(this);
    page->setGeometry(rect());
    m_pages.append(page);
    if (m_index < 0)
        show(0);
    else
        page->hide();
}

void TabControl::resizeEvent(QResizeEvent *)
{
    // During a slide this would throw both moving pages back to the left edge.
    if (!isSliding()) {
        for (QWidget *page : std::as_const(m_pages))
            page->setGeometry(rect());
    }
}

bool TabControl::Next()
{
    return slideTo(m_index + 1);
}

bool TabControl::Previous()
{
    return slideTo(m_index - 1);
}

bool TabControl::First()
{
    return slideTo(0);
}

void TabControl::SetActiveTab(QWidget *page)
{
    const int index = static_cast<int>(m_pages.indexOf(page));
    if (index < 0)
        return;
    // Stopping an animation early does not emit finished, so the loop must be ended by hand.
    if (m_slideLoop) {
        m_slide->stop();
        m_slideLoop->quit();
    }
    show(index);
}

void TabControl::show(int index)
{
    for (int i = 0; i < tabCount(); ++i) {
        m_pages[i]->move(0, 0);
        m_pages[i]->setVisible(i == index);
    }
    m_index = index;
    // Lets slideTo() notice that a page was shown while its loop ran.
    ++m_changes;
}

bool TabControl::slideTo(int index)
{
    if (isSliding() || index < 0 || index >= tabCount() || index == m_index)
        return false;
    if (!isVisible()) {
        // Nothing to watch: the page changes at once.
        show(index);
        return true;
    }

    QWidget *from = m_pages[m_index];
    QWidget *to = m_pages[index];
    const int offset = slideEntryOffset(m_index, index, width());
    to->move(offset, 0);
    to->show();
    to->raise();

    // The group is reused: clear() deletes the two animations of the slide before.
    m_slide->clear();
    const auto slide = [this](QWidget *page, int startX, int endX) {
        auto *animation = new QPropertyAnimation(page, "pos");
        animation->setDuration(SlideMs);
        animation->setEasingCurve(QEasingCurve::Linear);
        animation->setStartValue(QPoint(startX, 0));
        animation->setEndValue(QPoint(endX, 0));
        m_slide->addAnimation(animation);
    };
    // Both pages travel the same distance and stay edge to edge: forward at width 400, the old one
    // goes from 0 to -400 and the new one from 400 to 0.
    slide(from, 0, -offset);
    slide(to, offset, 0);

    QEventLoop loop;
    m_slideLoop = &loop;
    const int changes = m_changes;
    connect(m_slide, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
    m_slide->start();
    loop.exec();
    // The loop is a local, so the pointer must not outlive it; this also ends isSliding().
    m_slideLoop = nullptr;
    m_slide->stop();
    // A page shown at once during the slide wins over the slide's target.
    if (m_changes == changes)
        show(index);
    return true;
}

} // namespace solbargo
