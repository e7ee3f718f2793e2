#include "controls/SegmentedControl.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "texts/TextFunctions.h"

namespace {

// A checked push button looks almost like an unchecked one in dark palettes: the chosen
// segment is drawn in the selection colours instead, read from the palette at paint time.
class SegmentButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        if (isChecked()) {
            option.palette.setColor(QPalette::Button, option.palette.color(QPalette::Highlight));
            option.palette.setColor(QPalette::ButtonText,
                                    option.palette.color(QPalette::HighlightedText));
        }
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

}  // namespace

SegmentedControl::SegmentedControl(const QString &first, const QString &second, QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    int id = 0;
    for (const QString &title : {first, second}) {
        auto *button = new SegmentButton(Texts::mnemonicForm(title), this);
        button->setCheckable(true);
        button->setObjectName(QStringLiteral("segment%1").arg(id));
        m_group->addButton(button, id++);
        row->addWidget(button, 1);
    }
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedControl::action);
}

int SegmentedControl::selectedIndex() const {
    return m_group->checkedId();
}

void SegmentedControl::setSelectedIndex(int index) {
    if (index < 0 || index > 1) {
        // An exclusive group keeps one button checked; none needs exclusivity off for a moment.
        m_group->setExclusive(false);
        for (QAbstractButton *button : m_group->buttons())
            button->setChecked(false);
        m_group->setExclusive(true);
        return;
    }
    m_group->button(index)->setChecked(true);
}

QPushButton *SegmentedControl::segment(int index) const {
    return qobject_cast<QPushButton *>(m_group->button(index));
}
