#pragma once

#include <QLineEdit>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QTimer;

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

    // Runs the search for the text as it stands.
    void Event_Action();
    // Checks the menu item with the tag and unchecks the others.
    void DelegateForMenuAction(qint64 tag);

    QMenu *SearchMenu() const { return m_menu; }
    const QStringList &recentSearches() const { return m_recent; }

    // The search condition for a text: a WHERE part over vertrag with the pattern bound thrice.
    static void setSearchFilter(const QString &text);

private:
    void rememberSearch(const QString &text);
    void fillMenu();

    ListActions m_actions;
    QTimer *m_pause = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_clear = nullptr;
    QStringList m_recent;
};
