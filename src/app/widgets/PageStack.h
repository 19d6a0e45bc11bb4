#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QParallelAnimationGroup;

namespace solbargo {

// Pages shown one at a time, without tabs: a page changes only when asked, at once or by
// sliding. A slide runs on its own and announces its end; nothing waits for it.
class PageStack final : public QWidget {
    Q_OBJECT

public:
    static constexpr int SlideMs = 300;

    explicit PageStack(QWidget *parent = nullptr);

    void addPage(QWidget *page);
    int count() const { return int(m_pages.size()); }
    int currentIndex() const { return m_index; }
    QWidget *currentPage() const { return m_index >= 0 ? m_pages[m_index] : nullptr; }
    bool isSliding() const { return m_slidingTo >= 0; }

    // Starts a slide to the page at `index`: it enters from the right when moving forward
    // and from the left when moving back. Refused (false) while a slide runs, or when the
    // index is out of range or already shown. The page is current once the slide is over;
    // `then` runs at that moment, or at once when the slide is refused.
    bool slideTo(int index, std::function<void()> then = {});
    // Shows the page at once; a slide still running stops and this page wins.
    void showAt(int index);

signals:
    // A slide to `index` is over: its page is current, unless a page shown at once cut the
    // slide short.
    void slideFinished(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void finishSlide();
    void show(int index);
    // The slide to `index` is over.
    void announceSlideEnd(int index);

    QList<QWidget *> m_pages;
    int m_index = -1;
    int m_slidingTo = -1;
    QParallelAnimationGroup *m_slide;
    std::function<void()> m_afterSlide;
};

// Where the incoming page starts, left of or right of the shown one.
int slideEntryOffset(int fromIndex, int toIndex, int width);

} // namespace solbargo
