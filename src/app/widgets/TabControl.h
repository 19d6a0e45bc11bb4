#pragma once

#include <QList>
#include <QWidget>

class QEventLoop;
class QParallelAnimationGroup;

namespace solbargo {

// Pages shown one at a time, without tabs: a page changes only when asked, at once or
// by sliding.
class TabControl final : public QWidget {
    Q_OBJECT

public:
    static constexpr int SlideMs = 300;

    explicit TabControl(QWidget *parent = nullptr);

    void addTab(QWidget *page);
    int tabCount() const { return static_cast<int>(m_pages.size()); }
    int tabIndex() const { return m_index; }
    QWidget *activeTab() const { return m_index >= 0 ? m_pages[m_index] : nullptr; }
    bool isSliding() const { return m_slideLoop != nullptr; }

    // Slides to the next, previous or first page. Refused (false) while a slide runs or
    // when the target is out of range or already shown. Returns once the slide is over,
    // processing events meanwhile.
    bool Next();
    bool Previous();
    bool First();
    // Shows the page at once.
    void SetActiveTab(QWidget *page);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool slideTo(int index);
    void show(int index);

    QList<QWidget *> m_pages;
    int m_index = -1;
    int m_changes = 0;
    QParallelAnimationGroup *m_slide;
    QEventLoop *m_slideLoop = nullptr;
};

// Where the incoming page starts, left of or right of the shown one: it enters from the
// right when moving forward and from the left when moving back.
int slideEntryOffset(int fromIndex, int toIndex, int width);

} // namespace solbargo
