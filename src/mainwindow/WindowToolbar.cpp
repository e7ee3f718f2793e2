/*
 * Builds toolbars out of QActions and sends a click on an item to one virtual handler. The base
 * constructor ties the bar's actionTriggered signal to itemClicked, which the four concrete bars
 * answer by emitting their own Action signal with the bar and the item. Their constructors add
 * items one after the other, so the order of the calls is the order on the bar. Toggles are made
 * as buttons first and then join a shared group, and both kinds of space come from addGap.
 */
#include "mainwindow/WindowToolbar.h"

#include "texts/TextFunctions.h"

#include <QAction>
#include <QActionGroup>

#include "core/media/ProjectPictures.h"
#include "texts/Texts.h"

WindowToolbar::WindowToolbar(QWidget *parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    // No menu to hide the bar: neither its own nor the window's.
    setContextMenuPolicy(Qt::PreventContextMenu);
    toggleViewAction()->setVisible(false);
    // itemClicked is pure virtual here. The lambda calls it at a click, when the derived bar is
    // complete. The setChecked in addToggle emits no triggered signal, so setting up a toggle
    // never looks like a click.
    connect(this, &QToolBar::actionTriggered, this, [this](QAction *item) { itemClicked(item); });
}

QAction *WindowToolbar::addButton(const QString &name, const QString &caption,
                                  const QString &helpText, const QPixmap &picture) {
    QAction *item = addAction(QIcon(picture), Texts::mnemonicForm(caption));
    item->setObjectName(name);
    item->setToolTip(helpText);
    // An action's tooltip falls back to its text: the button of one without a help text takes
    // no tooltip event, so it shows none.
    if (helpText.isEmpty()) {
        // addAction has already made the button, so it can be found here. The set keeps its
        // address for comparing only.
        QWidget *button = widgetForAction(item);
        m_withoutHelp.insert(button);
        button->installEventFilter(this);
    }
    return item;
}

bool WindowToolbar::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ToolTip && m_withoutHelp.contains(watched))
        return true;
    return QToolBar::eventFilter(watched, event);
}

QAction *WindowToolbar::addToggle(const QString &name, const QString &caption,
                                  const QPixmap &picture, bool pushed) {
    QAction *item = addButton(name, caption, {}, picture);
    item->setCheckable(true);
    // The group is made with the first toggle; a bar without toggles has none.
    if (!m_toggles) {
        m_toggles = new QActionGroup(this);
        m_toggles->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    }
    m_toggles->addAction(item);
    // Set after joining the group, so that exclusivity applies: of two toggles added as pushed,
    // the later one stays down.
    item->setChecked(pushed);
    return item;
}

namespace {

// A space: as wide as laid out (a flexible one as the bar's room leaves it) while the bar has
// room, narrower where the bar needs the room to show its items whole.
class Gap : public QWidget {
public:
    Gap(QWidget *parent, int width) : QWidget(parent), m_width(width) {}
    QSize sizeHint() const override { return {m_width, 0}; }
    // A minimum of 0 lets the layout squeeze the space away before it cuts items off.
    QSize minimumSizeHint() const override { return {0, 0}; }

private:
    int m_width;
};

}  // namespace

QAction *WindowToolbar::addGap(const QString &name, bool flexible) {
    auto *gap = new Gap(this, flexible ? 0 : SpaceWidth);
    gap->setObjectName(name);
    gap->setAttribute(Qt::WA_TransparentForMouseEvents);
    gap->setSizePolicy(flexible ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                       QSizePolicy::Preferred);
    // The bar takes over the widget; the returned action stands for it.
    QAction *item = addWidget(gap);
    item->setObjectName(name);
    item->setText(QStringLiteral("Untitled"));
    return item;
}

QAction *WindowToolbar::addSpace(const QString &name) {
    return addGap(name, false);
}

QAction *WindowToolbar::addFlexibleSpace(const QString &name) {
    return addGap(name, true);
}

tbOverview::tbOverview(QWidget *parent) : WindowToolbar(parent) {
    addOverviewItems(this, tbReload);
}

tbReload::tbReload(QWidget *parent) : WindowToolbar(parent) {
    // Inside this class the name tbReload means the class, so the shared template gets the member
    // to fill by reference.
    addOverviewItems(this, tbReloadItem);
    tbCharts = addButton(QStringLiteral("tbCharts"), LanguageModule::langCharts(), {}, Chart32());
}

tbPreise::tbPreise(QWidget *parent) : WindowToolbar(parent) {
    tbReload = addButton(QStringLiteral("tbReload"), LanguageModule::langReload(), {}, Reload32());
    tbCopy = addButton(QStringLiteral("tbCopy"), LanguageModule::langCopy2Clipboard(),
                       LanguageModule::langCopy2ClipboardHT(), Paste32());
    tbExport = addButton(QStringLiteral("tbExport"), LanguageModule::langExportCSV(),
                         LanguageModule::langExport(), csv32());
    tbXLSX = addButton(QStringLiteral("tbXLSX"), LanguageModule::langExportXLSX(), {}, xlsx32());
}

ToolbarVPartner::ToolbarVPartner(QWidget *parent) : WindowToolbar(parent) {
    tbContractorAdd = addButton(QStringLiteral("tbContractorAdd"),
                                LanguageModule::langContractorAdd(), {}, PeoplesAdd_w32());
    tbContractorCopy = addButton(QStringLiteral("tbContractorCopy"),
                                 LanguageModule::langContractorDuplicate(), {}, PeoplesCopy_w32());
    ToolItem4 = addSpace(QStringLiteral("ToolItem4"));
    tbContractorDelete = addButton(QStringLiteral("tbContractorDelete"),
                                   LanguageModule::langContractorDelete(), {}, PeoplesDelete_w32());
}
