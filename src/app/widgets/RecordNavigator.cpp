#include "RecordNavigator.h"

#include "Pictures.h"

#include <QMetaEnum>
#include <QToolButton>

namespace solbargo {

RecordNavigator::RecordNavigator(QWidget *parent) : QWidget(parent)
{
    const Picture pictures[] = {Picture::NavFirst, Picture::NavPrior, Picture::NavNext, Picture::NavLast};
    const QMetaEnum names = QMetaEnum::fromType<NavigateButton>();
    for (int i = nbFirst; i <= nbLast; ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(names.valueToKey(i)));
        button->setIcon(sharedIcon(pictures[i]));
        connect(button, &QToolButton::clicked, this,
                [this, i] { emit clicked(static_cast<NavigateButton>(i)); });
        m_buttons[i] = button;
    }
}

void RecordNavigator::resizeEvent(QResizeEvent *)
{
    const int count = static_cast<int>(std::size(m_buttons));
    for (int i = 0; i < count; ++i) {
        const int left = width() * i / count;
        const int right = width() * (i + 1) / count;
        m_buttons[i]->setGeometry(left, 0, right - left, height());
        m_buttons[i]->setIconSize(QSize(height() - 14, height() - 14));
    }
}

} // namespace solbargo
