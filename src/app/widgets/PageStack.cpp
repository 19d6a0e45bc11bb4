#include "app/widgets/PageStack.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace solbargo {

int slideEntryOffset(int fromIndex, int toIndex, int width)
{
    return toIndex < fromIndex ? -width : width;
}

PageStack::PageStack(QWidget *parent) : QWidget(parent), m_slide(new QParallelAnimationGroup(this))
{
    connect(m_slide, &QAbstractAnimation::finished, this, &PageStack::finishSlide);
}

void PageStack::addPage(QWidget *page)
{
    page->setParent(this);
    page->setGeometry(rect());
    m_pages.append(page);
    if (m_index < 0)
        show(0);
    else
        page->hide();
}

void PageStack::resizeEvent(QResizeEvent *)
{
    if (!isSliding()) {
        for (QWidget *page : std::as_const(m_pages))
            page->setGeometry(rect());
    }
}

void PageStack::showAt(int index)
{
    if (index < 0 || index >= count())
        return;
    const int cutShort = std::exchange(m_slidingTo, -1);
    if (cutShort >= 0)
        m_slide->stop();
    show(index);
    if (cutShort >= 0)
        announceSlideEnd(cutShort);
}

void PageStack::show(int index)
{
    // Sized here too: a resize during a slide left the pages at their former size.
    for (int i = 0; i < count(); ++i) {
        m_pages[i]->setGeometry(rect());
        m_pages[i]->setVisible(i == index);
    }
    m_index = index;
    // The keyboard starts from the page itself, not from whichever control the focus fell on.
    m_pages[index]->setFocus();
}

bool PageStack::slideTo(int index, std::function<void()> then)
{
    if (isSliding() || index < 0 || index >= count() || index == m_index) {
        if (then)
            then();
        return false;
    }
    m_afterSlide = std::move(then);
    if (!isVisible()) {
        // Nothing to watch: the page changes at once.
        show(index);
        announceSlideEnd(index);
        return true;
    }

    QWidget *from = m_pages[m_index];
    QWidget *to = m_pages[index];
    const int offset = slideEntryOffset(m_index, index, width());
    to->move(offset, 0);
    to->show();
    to->raise();

    m_slide->clear();
    const auto slide = [this](QWidget *page, int startX, int endX) {
        auto *animation = new QPropertyAnimation(page, "pos");
        animation->setDuration(SlideMs);
        animation->setEasingCurve(QEasingCurve::Linear);
        animation->setStartValue(QPoint(startX, 0));
        animation->setEndValue(QPoint(endX, 0));
        m_slide->addAnimation(animation);
    };
    slide(from, 0, -offset);
    slide(to, offset, 0);
    m_slidingTo = index;
    m_slide->start();
    return true;
}

void PageStack::finishSlide()
{
    // A page shown at once during the slide has already won: nothing to finish.
    if (m_slidingTo < 0)
        return;
    const int index = std::exchange(m_slidingTo, -1);
    show(index);
    announceSlideEnd(index);
}

void PageStack::announceSlideEnd(int index)
{
    emit slideFinished(index);
    if (auto then = std::exchange(m_afterSlide, {}))
        then();
}

} // namespace solbargo
