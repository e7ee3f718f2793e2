#include "mainwindow/Toolbar1.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "core/media/ProjectPictures.h"
#include "mainwindow/AnchorLayout.h"
#include "texts/Texts.h"

namespace {

// The control an item shows above its caption; none for a button or a space.
QWidget *controlOf(const QAction *item) {
    const auto *placed = qobject_cast<const QWidgetAction *>(item);
    const QWidget *place = placed ? placed->defaultWidget() : nullptr;
    if (!place)
        return nullptr;
    for (QWidget *child : place->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QLabel *>(child))
            return child;
    return nullptr;
}

}  // namespace

Toolbar1::Toolbar1(QWidget *parent) : WindowToolbar(parent) {
    tbAdd = addButton(QStringLiteral("tbAdd"), LanguageModule::langAddVertrag(), {},
                      VertragAdd32());
    tbCopy = addButton(QStringLiteral("tbCopy"), LanguageModule::langCopyVertrag(), {},
                       VertragCopy32());
    ToolItem1 = addSpace(QStringLiteral("ToolItem1"));
    tbDelete = addButton(QStringLiteral("tbDelete"), LanguageModule::langDeleteVertrag(), {},
                         VertragDelete32());
    tbFilter = addButton(QStringLiteral("tbFilter"), LanguageModule::langFilter(), {},
                         VertragFilter32());
    tbFilter->setCheckable(true);
    ToolItem3 = addFlexibleSpace(QStringLiteral("ToolItem3"));
    tbSort = addPlaceItem(QStringLiteral("tbSort"), LanguageModule::langSorting());
    ToolItem2 = addSpace(QStringLiteral("ToolItem2"));
    tbSearch = addPlaceItem(QStringLiteral("tbSearch"), LanguageModule::langSucheVertrag());
}

QWidgetAction *Toolbar1::addPlaceItem(const QString &name, const QString &caption) {
    auto *item = new QWidgetAction(this);
    item->setObjectName(name);
    item->setText(caption);
    addAction(item);
    return item;
}

void Toolbar1::setItemControl(QWidgetAction *item, QWidget *control) {
    // A toolbar asks an action for its control only when the action is added, so the item
    // goes back into its place with the control as its content.
    const QList<QAction *> items = actions();
    const qsizetype at = items.indexOf(item);
    QAction *next = at >= 0 && at + 1 < items.size() ? items.at(at + 1) : nullptr;
    removeAction(item);
    // The sizes it was given are its least: it shows its text whole in the font in force.
    const QSize least(std::max(AnchorLayout::textWidth(control), control->minimumWidth()),
                      std::max(control->minimumSizeHint().height(), control->minimumHeight()));
    control->setMinimumSize(least);
    control->setMaximumSize(control->maximumSize().expandedTo(least));
    // Like the other items, the control shows its caption below it.
    auto *place = new QWidget;
    place->setObjectName(item->objectName() + QStringLiteral("Item"));
    auto *column = new QVBoxLayout(place);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(2);
    column->addStretch();
    column->addWidget(control, 0, Qt::AlignHCenter);
    auto *label = new QLabel(item->text(), place);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
    item->setDefaultWidget(place);
    insertAction(next, item);
    // The bar's controls take the focus in their order along it, whichever was placed first.
    QWidget *previous = nullptr;
    for (QAction *each : actions()) {
        if (QWidget *placed = controlOf(each)) {
            if (previous)
                setTabOrder(previous, placed);
            previous = placed;
        }
    }
}
