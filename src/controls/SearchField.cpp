#include "controls/SearchField.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include "core/Module1.h"
#include "core/StatusLine.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

constexpr qint64 TagClear = 1;
constexpr int RecentLimit = 10;

// A magnifier drawn in the text colour, sharp at every scale.
QIcon magnifierIcon(const QColor &colour) {
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(16, 16) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter g(&pixmap);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(colour, 1.6));
        g.drawEllipse(QRectF(2.5, 2.5, 8, 8));
        g.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
        g.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

NSToolbarSearchField::NSToolbarSearchField(ListActions actions, QWidget *parent)
    : QLineEdit(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("NSToolbarSearchField"));
    setClearButtonEnabled(true);
    resize(50, 23);

    m_menu = new QMenu(QStringLiteral("Search Menu"), this);
    m_menu->setObjectName(QStringLiteral("SearchMenu"));
    m_clear = new QAction(LanguageModule::langClear(), this);
    m_clear->setCheckable(true);
    connect(m_clear, &QAction::triggered, this, [this] {
        DelegateForMenuAction(TagClear);
        m_recent.clear();
    });
    connect(m_menu, &QMenu::aboutToShow, this, &NSToolbarSearchField::fillMenu);

    QAction *find = addAction(magnifierIcon(palette().color(QPalette::PlaceholderText)),
                              QLineEdit::LeadingPosition);
    find->setObjectName(QStringLiteral("SearchMenuButton"));
    connect(find, &QAction::triggered, this,
            [this] { m_menu->popup(mapToGlobal(QPoint(0, height()))); });

    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(PauseMs);
    connect(m_pause, &QTimer::timeout, this, &NSToolbarSearchField::Event_Action);
    connect(this, &QLineEdit::textChanged, m_pause, qOverload<>(&QTimer::start));
    connect(this, &QLineEdit::returnPressed, this, [this] {
        m_pause->stop();
        rememberSearch(text());
        Event_Action();
    });
}

void NSToolbarSearchField::setSearchFilter(const QString &text) {
    const QString pattern = text + QLatin1Char('%');
    Module1::SearchFilter = {
        QStringLiteral(" WHERE (vertrag.vbezeichnung LIKE ? OR vertrag.vperson LIKE ? OR "
                       "vertrag.vnummer LIKE ?) AND vertrag.isinactive IS NOT 1"),
        {pattern, pattern, pattern}};
}

void NSToolbarSearchField::Event_Action() {
    const QString search = text();
    const bool empty =
        search.isEmpty() || Texts::sameText(search, LanguageModule::langSucheVertrag());
    if (empty) {
        Module1::SearchFilter.clear();
        if (Module1::FilterContracts)
            return;
        if (m_actions.getAllContracts)
            m_actions.getAllContracts();
        return;
    }
    Module1::ShowInfoLine(LanguageModule::langSucheVertrag() + QLatin1Char(' ') + search);
    setSearchFilter(search);
    if (Module1::FilterContracts) {
        Module1::SoundPlay(QStringLiteral("Wrong"));
        Module1::ShowInfoLine(LanguageModule::langCannotUseSearch());
        return;
    }
    if (m_actions.searchInAllContracts)
        m_actions.searchInAllContracts();
}

void NSToolbarSearchField::DelegateForMenuAction(qint64 tag) {
    m_clear->setChecked(tag == TagClear);
}

void NSToolbarSearchField::rememberSearch(const QString &text) {
    if (text.isEmpty())
        return;
    m_recent.removeAll(text);
    m_recent.prepend(text);
    while (m_recent.size() > RecentLimit)
        m_recent.removeLast();
}

void NSToolbarSearchField::fillMenu() {
    m_menu->clear();
    m_menu->addAction(m_clear);
    if (m_recent.isEmpty())
        return;
    m_menu->addSeparator();
    m_menu->addSection(LanguageModule::langSearchRecent());
    for (const QString &recent : std::as_const(m_recent)) {
        QAction *item = m_menu->addAction(Texts::mnemonicForm(recent));
        connect(item, &QAction::triggered, this, [this, recent] {
            setText(recent);
            m_pause->stop();
            Event_Action();
        });
    }
}
