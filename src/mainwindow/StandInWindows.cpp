#include "mainwindow/StandInWindows.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Module1.h"
#include "core/Preferences.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "texts/Texts.h"

namespace {
constexpr int InfoLinePeriod = 4500;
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

    InfoLine = new QLabel(this);
    InfoLine->setObjectName(QStringLiteral("InfoLine"));
    InfoLine->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(InfoLine, 1);

    TimerInfoLine = new QTimer(this);
    TimerInfoLine->setObjectName(QStringLiteral("TimerInfoLine"));
    TimerInfoLine->setInterval(InfoLinePeriod);
    connect(TimerInfoLine, &QTimer::timeout, this, [this] {
        if (TimerInfoLine->interval() == InfoLinePeriod)
            InfoLine->clear();
    });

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
    InfoLine->setText(text);
    TimerInfoLine->setSingleShot(false);
    TimerInfoLine->start();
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
