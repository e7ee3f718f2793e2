/*
 * Stores window frames and named lists of recent entries in one INI file under the user's generic
 * configuration location. autosave attaches a Keeper to a window, and that writes the frame once
 * moving or resizing pauses, on closing, and as the application is about to quit. restore looks
 * the frame up by title, so it finds only what was saved under the same title.
 */
#include "mainwindow/WindowState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

namespace WindowState {

namespace {

constexpr int PauseMs = 500;

// Watches one window and keeps its frame.
class Keeper : public QObject {
public:
    Keeper(QWidget *window, const QString &title) : QObject(window), m_window(window) {
        m_title = title;
        m_pause.setSingleShot(true);
        m_pause.setInterval(PauseMs);
        connect(&m_pause, &QTimer::timeout, this, &Keeper::keep);
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Keeper::keep);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_window) {
            switch (event->type()) {
                case QEvent::Move:
                case QEvent::Resize:
                    // Geometry set before the window shows starts no write. Each further change
                    // restarts the wait: changes at 0, 200 and 400 ms give one write at about 900
                    // ms.
                    if (m_window->isVisible())
                        m_pause.start();
                    break;
                case QEvent::Close:
                case QEvent::Hide:
                    keep();
                    break;
                default:
                    break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void keep() {
        m_pause.stop();
        if (m_window && m_window->isVisible())
            save(m_window, m_title);
    }

    QPointer<QWidget> m_window;
    QString m_title;
    QTimer m_pause;
};

QSettings stateFile() {
    // QSettings cannot be copied; returning the temporary directly constructs it in the caller.
    return QSettings(StateFilePath(), QSettings::IniFormat);
}

}  // namespace

QString StateFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Pactilo/windowstate.ini");
}

QString KeyFor(const QString &title) {
    // Titles may hold "/" or "\\", which the file would read as groups.
    return QStringLiteral("Frames/") + QString::fromLatin1(title.toUtf8().toPercentEncoding(" "));
}

bool restore(QWidget *window, const QString &title) {
    const QByteArray frame = stateFile().value(KeyFor(title)).toByteArray();
    // False when nothing is stored or Qt rejects the data.
    return !frame.isEmpty() && window->restoreGeometry(frame);
}

void save(const QWidget *window, const QString &title) {
    QSettings file = stateFile();
    file.setValue(KeyFor(title), window->saveGeometry());
    file.sync();
}

void autosave(QWidget *window, const QString &title) {
    // The window owns the Keeper as its parent and deletes it.
    new Keeper(window, title);
}

}  // namespace WindowState

namespace WindowState {

namespace {
QString recentsKey(const QString &name) {
    return QStringLiteral("Recents/") + QString::fromLatin1(name.toUtf8().toPercentEncoding(" "));
}
}  // namespace

QStringList recents(const QString &name) {
    return stateFile().value(recentsKey(name)).toStringList();
}

void setRecents(const QString &name, const QStringList &list) {
    QSettings file = stateFile();
    // An empty list drops its key, which recents reads back as an empty list.
    if (list.isEmpty())
        file.remove(recentsKey(name));
    else
        file.setValue(recentsKey(name), list);
}

}  // namespace WindowState
