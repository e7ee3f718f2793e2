#include "mainwindow/StandInWindows.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/StatusLine.h"
#include "core/Module1.h"
#include "core/Preferences.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "texts/Texts.h"

namespace {
constexpr int SettingsLoadingPeriod = 1500;
}  // namespace

void showInFront(QWidget *window) {
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

WindowSettings::WindowSettings() {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WindowSettings"));
    setWindowTitle(LanguageModule::langSettings());
    setFixedSize(540, 508);
    MainMenuBar::attach(this);
    setCentralWidget(new QWidget(this));

    StatusLine::install(this, InfoLine, TimerInfoLine);

    TimerSettingsWindowLoading = new QTimer(this);
    TimerSettingsWindowLoading->setObjectName(QStringLiteral("TimerSettingsWindowLoading"));
    TimerSettingsWindowLoading->setInterval(SettingsLoadingPeriod);
    TimerSettingsWindowLoading->setSingleShot(true);
    connect(TimerSettingsWindowLoading, &QTimer::timeout, this,
            [] { Module1::SettingsWindowLoading = false; });
}

WindowSettings::~WindowSettings() {
    release();
}

void WindowSettings::Open() {
    Module1::WindowSettingsOpen = true;
    Module1::SettingsWindowLoading = true;
    TimerSettingsWindowLoading->start();
    QPointer<WindowSettings> self(this);
    Module1::setSettingsInfoLine([self](const QString &text) {
        if (self)
            self->ShowInfoLine(text);
    });
}

void WindowSettings::ShowInfoLine(const QString &text) {
    StatusLine::show(InfoLine, TimerInfoLine, text);
}

void WindowSettings::release() {
    if (m_released)
        return;
    m_released = true;
    Module1::WindowSettingsOpen = false;
    Module1::setSettingsInfoLine({});
    SingleWindow<WindowSettings>::release(this);
}

void WindowSettings::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        release();
}

WindowKategorien::WindowKategorien() {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WindowKategorien"));
    setWindowTitle(LanguageModule::langManageKategorien());
    resize(288, 418);
    MainMenuBar::attach(this);
    setCentralWidget(new QWidget(this));
}

void WindowKategorien::Open() {
    AppCommands::AppendWindowMenuEntry(this, windowTitle());
}

void WindowKategorien::closeEvent(QCloseEvent *event) {
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    AppCommands::CloseThisWindow(this);
    SingleWindow<WindowKategorien>::release(this);
}
