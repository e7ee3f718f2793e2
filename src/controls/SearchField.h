#pragma once

#include <QIcon>
#include <QLineEdit>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QTimer;

// A menu item of a search field's menu: checkable, with a tag, and a callback that gets the tag
// when the item is chosen.
class NSSearchFieldMenuItem : public QAction {
    Q_OBJECT
public:
    NSSearchFieldMenuItem(const QString &text, qint64 itemTag, QObject *parent);
    static NSSearchFieldMenuItem *separator(qint64 itemTag, QObject *parent);

    qint64 tag() const { return m_tag; }
    std::function<void(qint64)> ActionMethod;
    // Calls the callback with the tag; nothing without one.
    void Event_Action();

private:
    qint64 m_tag = 0;
};

// A search menu built from a template as a desktop search field does: items tagged 1000 (the
// heading of the recent searches) show only while there are recent searches, and the item
// tagged 1001 is replaced by them. Choosing a recent search calls `chosen` with its text.
namespace SearchMenuTemplate {
constexpr qint64 RecentsHeadingTag = 1000;
constexpr qint64 RecentsTag = 1001;
constexpr qint64 ClearRecentsTag = 1002;
qint64 tagOf(const QAction *item);
void fill(QMenu *menu, const QList<QAction *> &templateItems, const QStringList &recents,
          const std::function<void(const QString &)> &chosen);
// The leading button's magnifier, drawn in the colour and sharp at every scale: it shows where
// the menu of recent searches opens.
QIcon magnifierIcon(const QColor &colour);
// Draws the magnifier in the colour on another thread; the next magnifierIcon of that colour
// takes it from there.
void drawMagnifierAhead(const QColor &colour);
// Whether a drawing ahead waits to be taken.
bool magnifierDrawnAhead();
}  // namespace SearchMenuTemplate

// The toolbar's contract search field. Typing searches after a short pause, Return at once; the
// text becomes Module1::SearchFilter (a WHERE part with the pattern bound, never pasted) and the
// contract list is refilled with the active contracts whose name, person or number begins with
// it. An empty text lists all active contracts again. While the list's filter is switched on
// (Module1::FilterContracts) a search is refused.
class NSToolbarSearchField : public QLineEdit {
    Q_OBJECT
public:
    // How the field refills the contract list.
    struct ListActions {
        std::function<void()> searchInAllContracts;
        std::function<void()> getAllContracts;
    };

    static constexpr int PauseMs = 250;

    explicit NSToolbarSearchField(ListActions actions, QWidget *parent = nullptr);
    // Draws the magnifier of a field still to be made, in the colour a new field has, while
    // the caller goes on.
    static void drawMagnifierAhead();

    // Runs the search for the text as it stands.
    void Event_Action();
    // Checks the menu item with the tag and unchecks the others.
    void DelegateForMenuAction(qint64 tag);

    QMenu *SearchMenu() const { return m_menu; }
    const QStringList &recentSearches() const { return m_recent; }

    // The search condition for a text: a WHERE part over vertrag with the pattern bound thrice.
    static void setSearchFilter(const QString &text);
    // The search steps for a text, shared with the header search field.
    static void search(const QString &text, const ListActions &actions);

    // Clear, separator and the recent searches' heading, in menu order.
    QList<NSSearchFieldMenuItem *> items;
    // The whole template: the items and the place of the recent searches.
    QList<QAction *> menuTemplate() const { return m_template; }

private:
    void rememberSearch(const QString &text);
    void fillMenu();

    ListActions m_actions;
    QTimer *m_pause = nullptr;
    QMenu *m_menu = nullptr;
    QList<QAction *> m_template;
    QStringList m_recent;
};
