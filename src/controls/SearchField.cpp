/*
 * Turns the text of a search field into the SQL filter in Module1 and then calls back for the
 * matching contract list. Changed text starts a pause; its end, Return, an emptied field or a
 * recent search leads to the static search(), which works without a field of this class. The menu
 * is rebuilt from template items by SearchMenuTemplate::fill() each time it opens. The magnifier
 * icon comes from the pixmap cache, from pictures prepared on a pooled thread, or is drawn on the
 * spot.
 */
#include "controls/SearchField.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QSignalBlocker>
#include <QThreadPool>
#include <QTimer>
#include <array>
#include <latch>
#include <memory>
#include <utility>

#include "core/Module1.h"
#include "core/SqlValues.h"
#include "core/StatusLine.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

constexpr qint64 TagClear = 1;
constexpr int RecentLimit = 10;

constexpr std::array<qreal, 2> MagnifierRatios{1.0, 2.0};

// The coordinates are in points on a 16 x 16 area; at ratio 2 the image has 32 x 32 pixels and the
// device pixel ratio scales the same drawing. It is a QImage because it may be painted outside the
// GUI thread, where a QPixmap is not generally usable.
QImage drawnMagnifier(const QColor &colour, qreal ratio) {
    QImage picture(QSize(16, 16) * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(colour, 1.6));
    g.drawEllipse(QRectF(2.5, 2.5, 8, 8));
    g.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    g.end();
    return picture;
}

// Shared by the job that draws and the caller that collects. The colour is set before the job
// starts, and the pictures may be read only after waiting for the latch.
struct MagnifierAhead {
    QColor colour;
    std::array<QImage, MagnifierRatios.size()> pictures;
    std::latch drawn{1};
};

// The slot for the one prepared set. It has no lock, so only one thread may use it; the drawing
// job holds its own pointer and never comes here.
std::shared_ptr<MagnifierAhead> &magnifierAhead() {
    static std::shared_ptr<MagnifierAhead> ahead;
    return ahead;
}

}  // namespace

void SearchMenuTemplate::drawMagnifierAhead(const QColor &colour) {
    auto ahead = std::make_shared<MagnifierAhead>();
    ahead->colour = colour;
    // A later call replaces a set that nobody collected. Its job may still be drawing, and the
    // pointer captured by the job keeps that set alive.
    magnifierAhead() = ahead;
    // On a pooled thread the painter keeps its fills to itself: drawn from any other, the sharp
    // picture's ring is split over pooled threads, and waking them takes far longer than the
    // drawing.
    QThreadPool::globalInstance()->start([ahead] {
        for (std::size_t i = 0; i < MagnifierRatios.size(); ++i)
            ahead->pictures[i] = drawnMagnifier(ahead->colour, MagnifierRatios[i]);
        ahead->drawn.count_down();
    });
}

// True only until magnifierIcon() collects the set, not for good.
bool SearchMenuTemplate::magnifierDrawnAhead() {
    return magnifierAhead() != nullptr;
}

QIcon SearchMenuTemplate::magnifierIcon(const QColor &colour) {
    std::shared_ptr<MagnifierAhead> ahead;
    // A prepared set of another colour stays in the slot, and the icon is drawn here instead.
    if (magnifierAhead() && magnifierAhead()->colour == colour) {
        // Taking the set empties the slot, so it is used once; later icons of this colour find the
        // pixmaps in the cache. The wait blocks if the job has not finished.
        ahead = std::exchange(magnifierAhead(), {});
        ahead->drawn.wait();
    }
    // The fields of one window share a colour: the pictures are drawn once for all of them.
    QIcon icon;
    for (std::size_t i = 0; i < MagnifierRatios.size(); ++i) {
        const qreal ratio = MagnifierRatios[i];
        // The key holds the colour with its alpha as eight hex digits, then the ratio: opaque
        // black at ratio 2 ends in "ff000000-2".
        const QString key = QStringLiteral("pactilo-magnifier-%1-%2")
                                .arg(colour.rgba(), 8, 16, QLatin1Char('0'))
                                .arg(int(ratio));
        QPixmap pixmap;
        // The cache may drop a pixmap at any time, so a miss must always be able to draw it again.
        if (!QPixmapCache::find(key, &pixmap)) {
            pixmap = QPixmap::fromImage(ahead ? ahead->pictures[i] : drawnMagnifier(colour, ratio));
            QPixmapCache::insert(key, pixmap);
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

NSSearchFieldMenuItem::NSSearchFieldMenuItem(const QString &text, qint64 itemTag, QObject *parent)
    : QAction(text, parent), m_tag(itemTag) {
    setCheckable(true);
    // The tag is kept as the action's data too, so that tagOf() reads it from these items and from
    // a plain QAction alike.
    setData(itemTag);
    connect(this, &QAction::triggered, this, &NSSearchFieldMenuItem::Event_Action);
}

NSSearchFieldMenuItem *NSSearchFieldMenuItem::separator(qint64 itemTag, QObject *parent) {
    auto *item = new NSSearchFieldMenuItem(QString(), itemTag, parent);
    item->setSeparator(true);
    return item;
}

void NSSearchFieldMenuItem::Event_Action() {
    if (ActionMethod)
        ActionMethod(m_tag);
}

namespace SearchMenuTemplate {

// A null item or one without a number in its data gives 0.
qint64 tagOf(const QAction *item) {
    return item ? item->data().toLongLong() : 0;
}

// With Clear, a separator and a heading under the heading tag, and the recents place, the searches
// A and B give Clear, separator, heading, A, B; without searches only Clear is left. Template
// items must not be children of the menu, because children are taken for old recent entries and
// deleted at the next fill.
void fill(QMenu *menu, const QList<QAction *> &templateItems, const QStringList &recents,
          const std::function<void(const QString &)> &chosen) {
    // Only the menu's own recent items go; the template's stay with their owner.
    for (QAction *item : menu->actions()) {
        menu->removeAction(item);
        if (item->parent() == menu)
            item->deleteLater();
    }
    for (QAction *item : templateItems) {
        const qint64 tag = tagOf(item);
        if (tag == RecentsHeadingTag && recents.isEmpty())
            continue;
        if (tag == RecentsTag) {
            for (const QString &recent : recents) {
                QAction *entry = new QAction(Texts::mnemonicForm(recent), menu);
                entry->setObjectName(QStringLiteral("RecentSearch"));
                // The label goes through mnemonicForm(), but the callback gets the search exactly
                // as it was kept.
                QObject::connect(entry, &QAction::triggered, menu,
                                 [chosen, recent] { chosen(recent); });
                menu->addAction(entry);
            }
            continue;
        }
        menu->addAction(item);
    }
}

}  // namespace SearchMenuTemplate

NSToolbarSearchField::NSToolbarSearchField(ListActions actions, QWidget *parent)
    : QLineEdit(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("NSToolbarSearchField"));
    setClearButtonEnabled(true);
    resize(50, 23);

    m_menu = new QMenu(QStringLiteral("Search Menu"), this);
    m_menu->setObjectName(QStringLiteral("SearchMenu"));
    auto *clear = new NSSearchFieldMenuItem(LanguageModule::langClear(), TagClear, this);
    clear->setObjectName(QStringLiteral("SearchClear"));
    clear->setEnabled(true);
    clear->ActionMethod = [this](qint64 tag) { DelegateForMenuAction(tag); };
    // Clear empties the recent searches too, so that the item does what it says.
    connect(clear, &QAction::triggered, this, [this] { m_recent.clear(); });
    items << clear;
    items << NSSearchFieldMenuItem::separator(SearchMenuTemplate::RecentsHeadingTag, this);
    auto *heading = new NSSearchFieldMenuItem(LanguageModule::langSearchRecent(),
                                              SearchMenuTemplate::RecentsHeadingTag, this);
    heading->setEnabled(false);
    items << heading;
    auto *recentPlace = new QAction(LanguageModule::langSearchRecentSearches(), this);
    recentPlace->setData(SearchMenuTemplate::RecentsTag);
    // Positions 0 to 2 rely on the order in which the items were added above. The recents place is
    // a plain QAction and so is not in items, whose check marks DelegateForMenuAction() sets.
    m_template = {items.at(0), items.at(1), items.at(2), recentPlace};
    connect(m_menu, &QMenu::aboutToShow, this, &NSToolbarSearchField::fillMenu);

    QAction *find =
        addAction(SearchMenuTemplate::magnifierIcon(palette().color(QPalette::PlaceholderText)),
                  QLineEdit::LeadingPosition);
    find->setObjectName(QStringLiteral("SearchMenuButton"));
    connect(find, &QAction::triggered, this,
            [this] { m_menu->popup(mapToGlobal(QPoint(0, height()))); });

    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(PauseMs);
    connect(m_pause, &QTimer::timeout, this, &NSToolbarSearchField::Event_Action);
    // Unlike textEdited, textChanged also fires for text set by the program, so code that sets
    // text without wanting a search must block signals, as fillMenu() does.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &typed) {
        // Emptying the field lists everything at once; typing waits for the pause.
        if (typed.isEmpty()) {
            m_pause->stop();
            Event_Action();
        } else {
            m_pause->start();
        }
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        // Stops the pending pause, so that Return searches once. Only Return adds to the recent
        // searches; text that merely outlasts the pause is not kept.
        m_pause->stop();
        rememberSearch(text());
        Event_Action();
    });
}

// The colour must equal the one the field's palette gives later, otherwise magnifierIcon() passes
// the prepared pictures by.
void NSToolbarSearchField::drawMagnifierAhead() {
    // A field made without a parent takes the palette of its class.
    SearchMenuTemplate::drawMagnifierAhead(
        QApplication::palette("QLineEdit").color(QPalette::PlaceholderText));
}

void NSToolbarSearchField::setSearchFilter(const QString &text) {
    // The wildcard stands only at the end, so "Mus" finds values that begin with it. The pattern
    // is listed three times, once for each question mark, and is bound as a value instead of being
    // written into the SQL.
    const QString pattern = text + QLatin1Char('%');
    Module1::SearchFilter = {
        QStringLiteral(" WHERE (vertrag.vbezeichnung LIKE ? OR vertrag.vperson LIKE ? OR "
                       "vertrag.vnummer LIKE ?) AND ") +
            SqlValues::flagNotSet(QStringLiteral("vertrag.isinactive")),
        {pattern, pattern, pattern}};
}

void NSToolbarSearchField::Event_Action() {
    search(text(), m_actions);
}

void NSToolbarSearchField::search(const QString &text, const ListActions &actions) {
    // The header field keeps this placeholder as its real text, so it must count as no search.
    const bool empty = text.isEmpty() || Texts::sameText(text, LanguageModule::langSucheVertrag());
    if (empty) {
        // Cleared before the FilterContracts check, so the old search is gone even when the list
        // is not read again here.
        Module1::SearchFilter.clear();
        if (Module1::FilterContracts)
            return;
        if (actions.getAllContracts)
            actions.getAllContracts();
        return;
    }
    Module1::ShowInfoLine(LanguageModule::langSucheVertrag() + QLatin1Char(' ') + text);
    // Set before the callback runs, and also before the check below: while FilterContracts is on,
    // the filter is stored but the user gets the sound and the message instead of a new list.
    setSearchFilter(text);
    if (Module1::FilterContracts) {
        Module1::SoundPlay(QStringLiteral("Wrong"));
        Module1::ShowInfoLine(LanguageModule::langCannotUseSearch());
        return;
    }
    if (actions.searchInAllContracts)
        actions.searchInAllContracts();
}

void NSToolbarSearchField::DelegateForMenuAction(qint64 tag) {
    // Checks the items that carry the tag and unchecks the rest, so an earlier mark does not stay.
    for (NSSearchFieldMenuItem *item : std::as_const(items))
        item->setChecked(item->tag() == tag);
}

void NSToolbarSearchField::rememberSearch(const QString &text) {
    if (text.isEmpty())
        return;
    // A repeated search moves to the front instead of appearing twice. An eleventh different one
    // pushes out the oldest.
    m_recent.removeAll(text);
    m_recent.prepend(text);
    while (m_recent.size() > RecentLimit)
        m_recent.removeLast();
}

void NSToolbarSearchField::fillMenu() {
    SearchMenuTemplate::fill(m_menu, m_template, m_recent, [this](const QString &recent) {
        // With signals blocked, setText() does not reach the textChanged handler. The stop below
        // ends a pause still running from earlier typing, so the chosen search runs once.
        const QSignalBlocker blocker(this);
        setText(recent);
        m_pause->stop();
        Event_Action();
    });
}
