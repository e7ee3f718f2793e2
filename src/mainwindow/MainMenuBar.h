#pragma once

#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QMainWindow;
class QMenu;
class QWidget;
class WindowMenuItem;

// A window that answers menu commands of its own. It takes a command before the application;
// false leaves the command to the application's handler.
class MenuCommandHandler {
public:
    virtual ~MenuCommandHandler() = default;
    virtual bool handleMenuCommand(const QString &itemName) = 0;
};

// The one model of the menus. Each window has its own QMenuBar; attach() fills it with menus that
// share this model's actions, so texts, shortcuts and visibility are the same in every window,
// and every Window menu follows the one list of window entries.
class MainMenuBar : public QObject {
    Q_OBJECT
public:
    static MainMenuBar *instance();

    // Fills the window's menu bar from the model.
    static void attach(QMainWindow *window);
    // The application's handler of an item, used when the front window does not take it.
    static void bindAppHandler(const QString &itemName, std::function<bool()> handler);

    // Offers the command to the front window, then to the application; false when neither
    // handled it.
    bool dispatch(const QString &itemName, QWidget *front);
    bool dispatch(const QString &itemName);  // front: the active window

    // The shared action of a named item, or nullptr.
    QAction *item(const QString &name) const;
    QAction *MnuWindow1() const { return m_window1; }

    // The Window menu: "MnuWindow1", then one entry per open window.
    QList<QAction *> windowMenuActions() const;
    QList<WindowMenuItem *> windowEntries() const;
    void appendWindowEntry(WindowMenuItem *entry);
    // Takes the window's entry out, showing "MnuWindow1" again when it was the last; false when
    // the window has none.
    bool removeWindowEntry(QWidget *window);
    void setAppItemVisible(bool visible);

Q_SIGNALS:
    void windowMenuChanged();

private:
    MainMenuBar();
    QAction *addItem(const QString &name, const QString &text, const QKeySequence &shortcut = {});
    void fillWindowMenu(QMenu *menu) const;
    void takeEntry(WindowMenuItem *entry);
    void renumber();

    QHash<QString, QAction *> m_items;
    QHash<QString, std::function<bool()>> m_appHandlers;
    QAction *m_window1 = nullptr;
    QList<QPointer<WindowMenuItem>> m_entries;
};
