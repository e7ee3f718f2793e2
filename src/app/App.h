#pragma once

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <cstddef>
#include <memory>

#include "core/Dialogs.h"
#include "core/Failure.h"

namespace platform {
class SingleInstance;
}
class BackgroundThread;
class FontWarmUp;
class QMessageBox;
class QTranslator;

// The one application object: start-up, the application-level menu handlers and the hook
// for failures that no handler took.
class App : public QApplication {
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    // The whole program: the steps before the event loop, then the loop. Returns the exit status.
    static int run(int argc, char **argv);

    // Application-level menu handlers; each returns true when it handled the command.
    bool _MnuSettings_Action();
    bool _MnuKategrorien_Action();
    bool _MnuNewInThisRelease_Action();
    bool _MnuWindow1_Action();
    bool _MnuShareFacebook_Action();
    bool _MnuShareTwitter_Action();
    bool _MnuFollowOnTwitter_Action();
    bool _MnuLikeOnFacebook_Action();

    void DisplayDatabaseError(bool show);
    void InitApp();
    void CloseThisWindow(QWidget *w);
    void BuildAppTouchBar();
    void CreateVPartnerTable();

    void Event_Open();
    bool Event_CancelClose() { return false; }  // a quit is never refused
    // In a "-debug" run every failure gets its own error-report dialog; otherwise it is dropped.
    // True when the failure counts as handled.
    bool Event_UnhandledException(const RuntimeFailure &failure);
    // Activation, open-document and new-document requests reach us as the single-instance
    // "show" of a later start.
    void Event_Activate();
    void Event_OpenDocument(const QString &file);
    void Event_NewDocument();

    static QDateTime BuildDate();
    // Version data of the build.
    static constexpr int MajorVersion = 3;
    static constexpr int MinorVersion = 0;
    static constexpr int BugVersion = 5;
    static constexpr int StageCode = 3;
    static constexpr int NonReleaseVersion = 0;
    static QString ShortVersion() { return {}; }

    // The box that asks a question: its icon and title as the question gives them, "" leaving
    // the title to the desktop.
    static std::unique_ptr<QMessageBox> questionBox(const Dialogs::Question &question,
                                                    QWidget *parent = nullptr);
    // Installs Qt's own translation (qtbase) for the language; none when Qt has none for it.
    static QTranslator *installQtTranslations(const QString &language);

    bool notify(QObject *receiver, QEvent *event) override;

    // Before the first font of a window or box: waits until the fonts that load beside the start
    // can be shared (FontWarmUp in App.cpp). Returns at once outside the program's start. While
    // the fonts still load, up to `upcoming` bytes of what the caller takes next are made
    // resident (platform::StartMemory::prefault).
    static void awaitFonts(std::size_t upcoming = 0);

private:
    void bindMenuHandlers();
    void failStartup(const QString &error);
    // A failure that left an event handler: the start-up guard or the hook, on the main thread.
    void unhandled(const RuntimeFailure &failure);
    void showMainWindow();

    platform::SingleInstance *m_instance = nullptr;
    bool m_opening = false;
    // Loads what the first window needs and the main thread need not load itself.
    std::unique_ptr<FontWarmUp> m_fonts;
    std::unique_ptr<BackgroundThread> m_textsReader;
};

// The one application object; a failure when the registered object is not an App.
App &app();
