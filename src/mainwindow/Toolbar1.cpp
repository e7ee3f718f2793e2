#include "mainwindow/Toolbar1.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "controls/media/ProjectPictures.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {
constexpr int SpacingWidth = 16;
}  // namespace

Toolbar1::Toolbar1(QWidget *parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));

    tbAdd = addItem(QStringLiteral("tbAdd"), LanguageModule::langAddVertrag(), VertragAdd32());
    tbCopy = addItem(QStringLiteral("tbCopy"), LanguageModule::langCopyVertrag(), VertragCopy32());
    addSpacing();
    tbDelete =
        addItem(QStringLiteral("tbDelete"), LanguageModule::langDeleteVertrag(), VertragDelete32());
    tbFilter = addItem(QStringLiteral("tbFilter"), LanguageModule::langFilter(), VertragFilter32());
    tbFilter->setCheckable(true);
    addSpacing();
    tbSort = addPlaceItem(QStringLiteral("tbSort"), LanguageModule::langSorting());
    addSpacing();
    tbSearch = addPlaceItem(QStringLiteral("tbSearch"), LanguageModule::langSucheVertrag());

    connect(this, &QToolBar::actionTriggered, this,
            [this](QAction *item) { Q_EMIT Action(this, item); });
}

QAction *Toolbar1::addItem(const QString &name, const QString &caption, const QPixmap &picture) {
    QAction *item = addAction(QIcon(picture), Texts::mnemonicForm(caption));
    item->setObjectName(name);
    item->setToolTip(caption);
    return item;
}

QWidgetAction *Toolbar1::addPlaceItem(const QString &name, const QString &caption) {
    auto *item = new QWidgetAction(this);
    item->setObjectName(name);
    item->setText(caption);
    addAction(item);
    return item;
}

void Toolbar1::addSpacing() {
    auto *space = new QWidget(this);
    space->setFixedWidth(SpacingWidth);
    space->setAttribute(Qt::WA_TransparentForMouseEvents);
    addWidget(space);
}

void Toolbar1::setItemControl(QWidgetAction *item, QWidget *control) {
    // A toolbar asks an action for its control only when the action is added, so the item
    // goes back into its place with the control as its content.
    const QList<QAction *> items = actions();
    const qsizetype at = items.indexOf(item);
    QAction *next = at >= 0 && at + 1 < items.size() ? items.at(at + 1) : nullptr;
    removeAction(item);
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
}
