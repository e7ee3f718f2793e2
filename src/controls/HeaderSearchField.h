#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QStringList>

#include "controls/SearchField.h"

class QTimer;

// The header strip's contract search field. It keeps the placeholder "Search Contract" as its
// own text, which counts as no search, and runs the toolbar field's search steps. Its recent
// searches are kept under an autosave name in the window state file.
class MyCustomNSSearchFieldMBS : public QLineEdit {
    Q_OBJECT
public:
    explicit MyCustomNSSearchFieldMBS(NSToolbarSearchField::ListActions actions,
                                      QWidget *parent = nullptr);
    ~MyCustomNSSearchFieldMBS() override;

    QString recentsAutosaveName() const { return m_autosaveName; }
    void setRecentsAutosaveName(const QString &name);
    int maximumRecents() const { return m_maximumRecents; }
    void setMaximumRecents(int count);
    QMenu *searchMenuTemplate() const { return m_template; }
    void setSearchMenuTemplate(QMenu *menu);
    QStringList recentSearches() const { return m_recent; }
    void setRecentSearches(const QStringList &searches);
    // The menu shown from the template.
    QMenu *shownMenu() const { return m_menu; }

    // A list box that log() writes to; nothing sets it.
    QPointer<QListWidget> l;
    void log(const QString &text);

    bool acceptsFirstMouse() const { return true; }
    bool acceptsFirstResponder() const { return true; }
    bool canBecomeKeyView() const { return true; }
    virtual void Action();
    void Open();
    void Close();
    void mouseExited();
    // The text that stands for no search.
    QString placeholder() const { return m_placeholder; }
    bool isPlaceholder(const QString &text) const;

protected:
    // A field of another list: its own placeholder, its own search in Action().
    MyCustomNSSearchFieldMBS(const QString &placeholder, QWidget *parent);
    // Whether the leading button opens the menu now.
    virtual bool showsMenu() const { return true; }
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setProgramText(const QString &text);
    void remember(const QString &text);
    void fillMenu();

    void setUp();

    NSToolbarSearchField::ListActions m_actions;
    QString m_placeholder;
    QString m_autosaveName;
    int m_maximumRecents = 10;
    QPointer<QMenu> m_template;
    QMenu *m_menu = nullptr;
    QTimer *m_pause = nullptr;
    QStringList m_recent;
};
