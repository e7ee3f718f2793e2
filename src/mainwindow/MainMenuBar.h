#pragma once

#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;
class WindowMenuItem;

// The one model of the menus. Each window has its own QMenuBar; attach() fills it with menus that
// share this model's actions, so texts, shortcuts and visibility are the same in every window,
// and every Window menu follows the one list of window entries.
//
// Commands reach handlers by item name: the handler that the active window bound to the name
// runs first; when it has none, or its handler returns false, the application's handler of that
// name runs; otherwise the choice does nothing. A window without a bar of its own (About, the
// person card, the small dialogs) shows the user no menu but the main window's, so what it does
// not take goes to the main window's handler before the application's. The Edit items act on the
// focused text control and FileQuit quits; neither goes through the handlers.
class MainMenuBar : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool()>;

    static MainMenuBar *instance();

    // Fills the window's menu bar from the model.
    static void attach(QMainWindow *window);
    // The application's handler of an item, used when the front window does not take it.
    static void bindAppHandler(const QString &itemName, Handler handler);
    // A window's own handler of an item; the binding lasts as long as the window. Binding a name
    // again replaces the handler.
    static void bindWindowHandler(QWidget *window, const QString &itemName, Handler handler);
    static bool hasWindowHandler(const QWidget *window, const QString &itemName);
    static bool hasAppHandler(const QString &itemName);

    // What FileQuit runs once every window has closed: QCoreApplication::quit unless a test
    // sets its own; an empty runner restores it.
    static void setQuitRunner(std::function<void()> runner);
    // Closes every window, so their close handling runs, then ends the program; a window that
    // refuses to close keeps it running.
    static void quitApplication();
    // From now on the program ends as quitApplication() ends it once its last window has closed:
    // a Linux desktop has no dock from which a program without windows could be reached.
    static void endWithTheLastWindow();

    // While a menu of the window's bar is open: greys the items that neither the window nor the
    // application handles, and the editing items unless a text control has the focus.
    void enableFor(QMenu *menu, QWidget *window);
    // When it closes, so that every key works again (a disabled item's key does nothing).
    static void enableAll(QMenu *menu);

    // Offers the command to the front window, then (for a front window without a bar of its own)
    // to the main window, then to the application; false when none handled it. A failure in a
    // handler travels to the caller.
    bool dispatch(const QString &itemName, QWidget *front);
    bool dispatch(const QString &itemName);  // front: the active window

    // The shared action of a named command item, or nullptr. Menus and submenus belong to each
    // window's bar: findItem() reaches them.
    QAction *item(const QString &name) const;
    // Every item name of the bar, menus and submenus included.
    QStringList itemNames() const;
    // The item of that name anywhere in a window's menu bar, however deep; nullptr when none.
    static QAction *findItem(QMenuBar *bar, const QString &name);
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainMenuBar();
    QAction *addItem(const QString &name, const QString &text, const QKeySequence &shortcut = {});
    void addMenuItem(const QString &name, const QString &title);
    void fillWindowMenu(QMenu *menu) const;
    void takeEntry(WindowMenuItem *entry);
    void renumber();
    // Runs the window's own handler of the item; false when it has none or declines.
    bool runWindowHandler(const QWidget *window, const QString &itemName) const;

    QHash<QString, QAction *> m_items;
    QHash<QString, QString> m_menuTitles;
    QHash<QString, QPixmap (*)()> m_menuIcons;
    QHash<QString, Handler> m_appHandlers;
    QHash<const QObject *, QHash<QString, Handler>> m_windowHandlers;
    // The windows that show a bar of their own.
    QSet<const QObject *> m_barWindows;
    QAction *m_window1 = nullptr;
    QList<QPointer<WindowMenuItem>> m_entries;
};
