#include "app/App.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <atomic>
#include <cstdio>
#include <functional>
#include <latch>
#include <optional>

#include <pthread.h>
#include <sched.h>

#include "about/errorReporter2014r2.h"
#include "app/CommandLine.h"
#include "app/FontconfigStart.h"
#include "contracts/ContMenu.h"
#include "controls/FileTypes.h"
#include "controls/SpellHighlighter.h"
#include "controls/StandardIcons.h"
#include "core/Backup.h"
#include "core/Config.h"
#include "core/Contract.h"
#include "core/DatabaseMessages.h"
#include "core/DatabaseSetup.h"
#include "core/Dialogs.h"
#include "core/Failure.h"
#include "core/Formatting.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/Preferences.h"
#include "core/VersionText.h"
#include "core/media/ProjectMedia.h"
#include "mainwindow/AppCommands.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/Window2.h"
#include "platform/SingleInstance.h"
#include "platform/StartMemory.h"
#include "platform/TouchBar.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace {

// Tests that start the program read its messages from stderr instead of answering boxes.
bool headlessMessages() {
    return qEnvironmentVariableIsSet("PACTILO_HEADLESS_MESSAGES");
}

void installDialogs() {
    if (headlessMessages()) {
        Dialogs::setMessageHandler([](const QString &text) {
            std::fprintf(stderr, "message: %s\n", text.toLocal8Bit().constData());
        });
        return;
    }
    // A message or a question can come before the window (the data folder, the database); the
    // choosers come from windows only.
    Dialogs::setDetailedMessageHandler([](const QString &text, const QString &detail) {
        App::awaitFonts();
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(Config::ApplicationName), text,
                        QMessageBox::Ok, QApplication::activeWindow());
        // A file name in the text is never read as markup.
        box.setTextFormat(Qt::PlainText);
        if (!detail.isEmpty()) {
            box.setInformativeText(detail);
            // Nor is a database's message under it (Qt guesses the format of that label).
            if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
                label->setTextFormat(Qt::PlainText);
        }
        box.setIconPixmap(QPixmap::fromImage(Pactilo1024())
                              .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        box.exec();
    });
    Dialogs::setQuestionHandler([](const Dialogs::Question &question) {
        App::awaitFonts();
        const std::unique_ptr<QMessageBox> box =
            App::questionBox(question, QApplication::activeWindow());
        switch (box->exec()) {
            case QMessageBox::Yes:
                return Dialogs::Answer::Yes;
            case QMessageBox::Cancel:
                return Dialogs::Answer::Cancel;
            default:
                return Dialogs::Answer::No;
        }
    });
    Dialogs::setColorChooser([](const QColor &start, const QString &prompt) {
        return QColorDialog::getColor(start, QApplication::activeWindow(), prompt);
    });
    Dialogs::setFolderChooser([](const Dialogs::FolderRequest &request) {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), request.title,
                                                 request.startFolder);
    });
    Dialogs::setFileChooser([](const Dialogs::FileRequest &request) -> QStringList {
        QFileDialog dialog(QApplication::activeWindow(), request.title);
        const bool save = request.kind == Dialogs::FileRequest::Kind::Save;
        const bool several = request.kind == Dialogs::FileRequest::Kind::OpenSeveral;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save      ? QFileDialog::AnyFile
                           : several ? QFileDialog::ExistingFiles
                                     : QFileDialog::ExistingFile);
        // The desktop's own dialog takes no captions and no hidden-files switch.
        const bool ownLabels = !request.prompt.isEmpty() || !request.acceptText.isEmpty() ||
                               !request.cancelText.isEmpty() || request.showHidden;
        if (ownLabels)
            dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (request.showHidden)
            dialog.setFilter(dialog.filter() | QDir::Hidden);
        if (!request.prompt.isEmpty())
            dialog.setLabelText(QFileDialog::FileName, request.prompt);
        if (!request.acceptText.isEmpty())
            dialog.setLabelText(QFileDialog::Accept, request.acceptText);
        if (!request.cancelText.isEmpty())
            dialog.setLabelText(QFileDialog::Reject, request.cancelText);
        if (!request.nameFilters.isEmpty())
            dialog.setNameFilters(request.nameFilters);
        if (!request.defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(request.defaultSuffix);
        const QFileInfo start(request.start);
        if (start.isDir()) {
            dialog.setDirectory(request.start);
        } else if (!request.start.isEmpty()) {
            dialog.setDirectory(start.absolutePath());
            dialog.selectFile(start.fileName());
        }
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles();
    });
}

}  // namespace

std::unique_ptr<QMessageBox> App::questionBox(const Dialogs::Question &question, QWidget *parent) {
    using Icon = Dialogs::Question::Icon;
    const QMessageBox::Icon icon = question.icon == Icon::Question  ? QMessageBox::Question
                                   : question.icon == Icon::Warning ? QMessageBox::Warning
                                                                    : QMessageBox::NoIcon;
    const bool cancels = !question.cancelText.isEmpty();
    auto box =
        std::make_unique<QMessageBox>(icon, question.title, question.text,
                                      QMessageBox::Yes | QMessageBox::No |
                                          (cancels ? QMessageBox::Cancel : QMessageBox::NoButton),
                                      parent);
    // A contract's name in the text is never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(question.detail);
    box->setDefaultButton(question.defaultAnswer == Dialogs::Answer::Yes ? QMessageBox::Yes
                                                                         : QMessageBox::No);
    if (!question.yesText.isEmpty())
        box->button(QMessageBox::Yes)->setText(question.yesText);
    if (!question.noText.isEmpty())
        box->button(QMessageBox::No)->setText(question.noText);
    if (cancels)
        box->button(QMessageBox::Cancel)->setText(question.cancelText);
    box->setEscapeButton(cancels ? QMessageBox::Cancel : QMessageBox::No);
    return box;
}

// A thread for work that the start wants done early; it is joined when it goes. Work that the
// main thread does not wait for runs at batch priority, so that it never takes a processor from
// the main thread.
class BackgroundThread {
public:
    enum class Priority { Batch, Normal };
    explicit BackgroundThread(std::function<void()> work, Priority priority = Priority::Batch)
        : m_work(std::move(work)) {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setinheritsched(&attributes, PTHREAD_EXPLICIT_SCHED);
        pthread_attr_setschedpolicy(&attributes,
                                    priority == Priority::Batch ? SCHED_BATCH : SCHED_OTHER);
        const sched_param level{};
        pthread_attr_setschedparam(&attributes, &level);
        m_started = pthread_create(&m_thread, &attributes, &BackgroundThread::entry, this) == 0 ||
                    pthread_create(&m_thread, nullptr, &BackgroundThread::entry, this) == 0;
        pthread_attr_destroy(&attributes);
        if (!m_started)
            m_work();
    }
    BackgroundThread(const BackgroundThread &) = delete;
    BackgroundThread &operator=(const BackgroundThread &) = delete;
    ~BackgroundThread() {
        if (m_started)
            pthread_join(m_thread, nullptr);
    }

private:
    static void *entry(void *self) {
        static_cast<BackgroundThread *>(self)->m_work();
        return nullptr;
    }

    std::function<void()> m_work;
    pthread_t m_thread{};
    bool m_started = false;
};

// The fonts that the first window needs, loaded beside the start: fontconfig's configuration,
// then Qt's font list, which is shared and locked by Qt. At normal priority, as the main thread
// waits for it. The main thread must not use a font before the configuration is there:
// fontconfig would load it a second time for it.
class FontWarmUp {
public:
    FontWarmUp() : m_thread([this] { run(); }, BackgroundThread::Priority::Normal) {}
    void awaitConfiguration(std::size_t upcoming) {
        // The first font waits for Qt's font list as well: until then the time is the pages'.
        platform::StartMemory::prefault(
            upcoming, [this] { return m_listed.load(std::memory_order_acquire); });
        m_configured.wait();
    }

private:
    void run() {
        FontconfigStart::initialize();
        m_configured.count_down();
        QFontDatabase::families();
        m_listed.store(true, std::memory_order_release);
    }

    std::latch m_configured{1};
    std::atomic<bool> m_listed{false};
    BackgroundThread m_thread;  // last: it uses the member above
};

App::App(int &argc, char **argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromLatin1(Config::ApplicationName));
    setApplicationVersion(CommandLine::versionNumber());
    setDesktopFileName(QString::fromLatin1(Config::BundleId));
    deferStandardIcons();
}

App::~App() {
    m_fonts.reset();
    m_textsReader.reset();
}

App &app() {
    auto *a = qobject_cast<App *>(QCoreApplication::instance());
    if (!a)
        throw PactiloError(QStringLiteral("The application object is missing"));
    return *a;
}

int App::run(int argc, char **argv) {
    // Before anything else: the help, the version and a refused line need no display and no file.
    if (const std::optional<int> status = CommandLine::answer(argc, argv))
        return *status;
    // Before the first thread (platform/StartMemory.h); the main window's first frame ends it.
    platform::StartMemory::hold();
    // File types first, in their order.
    FileTypesImport::init();
    PictureFileTypes::init();
    FileTypesGM::init();

    App application(argc, argv);
    // A later start hands over to the running program and ends.
    const QString dataFolder = Module1::DataFolderPath();
    application.m_instance = new platform::SingleInstance(QString::fromLatin1(Config::BundleId),
                                                          dataFolder, &application);
    if (application.m_instance->handOverToRunning())
        return 0;
    // The fonts load from here on, while this thread reads the settings and the database and
    // makes the window up to its first text. Not before the application object: making it sets
    // the C locale and, on X11, takes a variable out of the environment, and fontconfig reads
    // both while it loads.
    application.m_fonts = std::make_unique<FontWarmUp>();

    installDialogs();
    // Qt's own texts (standard buttons, shortcut names, context menus) in the language of ours,
    // before any window or menu is made.
    installQtTranslations(Texts::userLanguage());
    // A table of ours other than the built-in English is read meanwhile.
    if (Texts::userLanguage() != QLatin1String("en"))
        application.m_textsReader = std::make_unique<BackgroundThread>(Texts::readUserTable);

    // A running program that this start cannot reach (another login's runtime folder) still holds
    // the data folder: say who, and leave everything as it is.
    switch (application.m_instance->lockDataFolder()) {
        case platform::SingleInstance::LockResult::Locked:
            break;
        case platform::SingleInstance::LockResult::HeldByOther: {
            const auto owner = application.m_instance->owner();
            const QString where =
                Texts::fillXX(Texts::fillHash(LanguageModule::langAlreadyRunningWhere(),
                                              QString::number(owner.pid)),
                              owner.host);
            Dialogs::showMessage(LanguageModule::langAlreadyRunning() + QLatin1Char('\n') +
                                 QDir::toNativeSeparators(dataFolder) + QLatin1Char('\n') + where);
            return 1;
        }
        case platform::SingleInstance::LockResult::CannotWrite:
            Dialogs::showMessage(
                Module1::FolderNotWritableText(dataFolder, application.m_instance->lockError()));
            return 1;
    }
    if (!application.m_instance->listen()) {
        std::fprintf(stderr, "Pactilo: cannot listen on %s\n",
                     qPrintable(application.m_instance->serverName()));
    }
    connect(application.m_instance, &platform::SingleInstance::showRequested, &application,
            [&application] { application.Event_Activate(); });

    // No image plugin is needed before the window shows (controls/StandardIcons.h,
    // core/media/DrawnPictures.h).
    application.setWindowIcon(PactiloIcon());
    MainMenuBar::instance();
    application.bindMenuHandlers();
    Window2::registerAsMainWindow();
    // The notes' dictionary loads once the main window has shown its first frame.
    holdSpellDictionary();

    QTimer::singleShot(0, &application, [&application] { application.Event_Open(); });
    return application.exec();
}

QTranslator *App::installQtTranslations(const QString &language) {
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + language,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

void App::bindMenuHandlers() {
    struct Binding {
        const char *item;
        bool (App::*handler)();
    };
    static const Binding bindings[] = {
        {"MnuSettings", &App::_MnuSettings_Action},
        {"MnuKategrorien", &App::_MnuKategrorien_Action},
        {"MnuNewInThisRelease", &App::_MnuNewInThisRelease_Action},
        {"MnuWindow1", &App::_MnuWindow1_Action},
        {"MnuShareFacebook", &App::_MnuShareFacebook_Action},
        {"MnuShareTwitter", &App::_MnuShareTwitter_Action},
        {"MnuFollowOnTwitter", &App::_MnuFollowOnTwitter_Action},
        {"MnuLikeOnFacebook", &App::_MnuLikeOnFacebook_Action},
    };
    for (const Binding &b : bindings) {
        const auto handler = b.handler;
        MainMenuBar::instance()->bindAppHandler(QString::fromLatin1(b.item),
                                                [this, handler] { return (this->*handler)(); });
    }
}

bool App::_MnuSettings_Action() {
    return AppCommands::_MnuSettings_Action();
}
bool App::_MnuKategrorien_Action() {
    return AppCommands::_MnuKategrorien_Action();
}
bool App::_MnuNewInThisRelease_Action() {
    return AppCommands::_MnuNewInThisRelease_Action();
}
bool App::_MnuWindow1_Action() {
    return AppCommands::_MnuWindow1_Action();
}
bool App::_MnuShareFacebook_Action() {
    return AppCommands::_MnuShareFacebook_Action();
}
bool App::_MnuShareTwitter_Action() {
    return AppCommands::_MnuShareTwitter_Action();
}
bool App::_MnuFollowOnTwitter_Action() {
    return AppCommands::_MnuFollowOnTwitter_Action();
}
bool App::_MnuLikeOnFacebook_Action() {
    return AppCommands::_MnuLikeOnFacebook_Action();
}

void App::DisplayDatabaseError(bool show) {
    Module1::DisplayDatabaseError(show);
}
void App::CloseThisWindow(QWidget *w) {
    AppCommands::CloseThisWindow(w);
}
void App::BuildAppTouchBar() {
    AppCommands::BuildAppTouchBar();
}
void App::CreateVPartnerTable() {
    Module1::CreateVPartnerTable();
}

QDateTime App::BuildDate() {
    return Module1::BuildDate();
}

void App::Event_Open() {
    m_opening = true;
    try {
        Module1::DebugError = CommandLine::parse(arguments()).debug;
        InitApp();
        Module1::MakeBuildString(0);
        Module1::MakePlatformString();
    } catch (const PactiloError &e) {
        failStartup(e.message());
    } catch (const std::exception &e) {
        failStartup(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        failStartup(QStringLiteral("Unknown failure"));
    }
    m_opening = false;
}

void App::failStartup(const QString &error) {
    // A start that failed must not leave an invisible process behind.
    Dialogs::showMessage(error);
    exit(1);
}

void App::InitApp() {
    Module1::PictureFolder = Module1::DataFolderPath();
    Module1::AttachmentFolder = Module1::DataFolderPath();
    // The report logo is read when a report or the print settings first need it
    // (PrintingModule::CurrentLogo).

    Module1::readPrefs();
    if (Module1::ContractTextSize == 0)
        Module1::ContractTextSize = 24;
    Module1::GetCurrentCountry();
    Module1::GetCurrency();

    // With the preferences read (the key a restore brings goes there), before the database opens.
    Module1::FinishInterruptedRestore();
    if (!Module1::StartupDatabase()) {
        exit(1);  // its message was shown
        return;
    }

    // The list is read while the window is built.
    ContMenu::prefetchAllContracts();
    // Qt's own rule would end the program with a message box closed before the main window
    // shows; the program ends with its last window once the main window has shown (below).
    setQuitOnLastWindowClosed(false);
    Module1::CurrentContract = std::make_shared<Contract>();

    if (platform::TouchBar::isAvailable()) {
        platform::TouchBar::setAutomaticCustomizeTouchBarMenuItemEnabled(true);
        BuildAppTouchBar();
    }

    showMainWindow();
    // Closing the last window ends the program as Quit does, its edit stored first.
    MainMenuBar::endWithTheLastWindow();
}

bool App::Event_UnhandledException(const RuntimeFailure &failure) {
    if (!Module1::DebugError)
        return true;
    // A worker thread's failure is shown by the main thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, failure] { Event_UnhandledException(failure); }, Qt::QueuedConnection);
        return true;
    }
    if (headlessMessages())
        std::fprintf(stderr, "error report: %d %s\n", failure.errorNumber,
                     failure.message.toLocal8Bit().constData());
    // A failure inside the report must not leave notify(): that would end the program.
    QPointer<myErrorReported> dialog;
    RuntimeFailure second;
    try {
        awaitFonts();
        dialog = new myErrorReported;
        dialog->reportError(failure);
        return true;
    } catch (const PactiloError &e) {
        second = RuntimeFailure::from(e);
    } catch (const std::exception &e) {
        second = RuntimeFailure::from(e);
    } catch (...) {
        second = {0, QStringLiteral("Unknown failure"), {}};
    }
    delete dialog.data();
    std::fprintf(stderr, "Pactilo: failure %d %s; its report failed: %d %s\n", failure.errorNumber,
                 failure.message.toLocal8Bit().constData(), second.errorNumber,
                 second.message.toLocal8Bit().constData());
    return false;
}

void App::Event_Activate() {
    showMainWindow();
}
void App::Event_OpenDocument(const QString &) {
    showMainWindow();
}
void App::Event_NewDocument() {
    showMainWindow();
}

void App::showMainWindow() {
    // A new main window waits for the fonts itself, once it has made what needs none.
    Window2::instance()->Show();
}

void App::awaitFonts(std::size_t upcoming) {
    auto *a = qobject_cast<App *>(QCoreApplication::instance());
    if (a && a->m_fonts)
        a->m_fonts->awaitConfiguration(upcoming);
}

void App::unhandled(const RuntimeFailure &failure) {
    // A worker thread hands its failure to the main thread; message boxes live only there.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, failure] { unhandled(failure); }, Qt::QueuedConnection);
        return;
    }
    if (m_opening)
        failStartup(failure.message);
    else
        Event_UnhandledException(failure);
}

bool App::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const PactiloError &e) {
        unhandled(RuntimeFailure::from(e));
    } catch (const std::exception &e) {
        unhandled(RuntimeFailure::from(e));
    } catch (...) {
        unhandled({0, QStringLiteral("Unknown failure"), PactiloError::currentStack()});
    }
    return false;
}
