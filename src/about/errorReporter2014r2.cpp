/*
 * Builds, shows, stores and mails a report about a runtime failure, in a dialog laid out by hand.
 * The constructor makes the controls and ends in Event_Open, which collects the facts about system
 * and application that stay fixed for this dialog. reportError then joins them with the failure
 * into m_text, appends that text to a log file and shows the window. From then on m_text is what
 * the report field displays and what the mail carries, while OldInformation keeps the same report
 * without its hardware and database part, so that the checkbox can switch between the two. The
 * title must be set before the log is written, since both log entry and mail subject take it from
 * the window.
 */
#include "about/errorReporter2014r2.h"

#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QSysInfo>
#include <QTimeZone>
#include <cstdlib>

#include "app/App.h"
#include "controls/SpellHighlighter.h"
#include "controls/SystemBeep.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/SupportMail.h"
#include "core/SystemLog.h"
#include "mainwindow/AnchorLayout.h"
#include "mainwindow/WindowFrame.h"
#include "mainwindow/WindowState.h"
#include "platform/SysInfo.h"
#include "texts/Texts.h"

namespace {

const QString LogTag = QStringLiteral("errorReporter2014r2.reportError ");
const QString Slashes = QString(58, QLatin1Char('/'));
const QString Stars = QString(54, QLatin1Char('*'));

// Holds the one quit function shared by all dialogs. It returns a reference, so setQuitFunction
// assigns through it and quitButton_Action reads the same object; it starts empty.
errorReporter2014r2::QuitFunction &quitFunction() {
    static errorReporter2014r2::QuitFunction quit;
    return quit;
}

// The application icon with the stop badge in its lower-right corner.
class CautionCanvas : public QWidget {
public:
    // Keeps a pointer to the icon, not a copy, and reads it on each paint. The dialog passes its
    // appIconRef while that is still empty and fills it later in Event_Open, so the icon must stay
    // at the same address as long as this widget can paint.
    CautionCanvas(const QIcon *icon, QWidget *parent) : QWidget(parent), m_icon(icon) {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        if (!m_icon->isNull())
            m_icon->paint(&painter, rect());
        const QIcon stop = style()->standardIcon(QStyle::SP_MessageBoxCritical);
        // On the 48 by 48 canvas the dialog uses, the badge starts at 16,16 and covers the
        // lower-right 32 pixels. It is painted second so that it lies over the application icon,
        // and it appears even when that icon is null.
        stop.paint(&painter, QRect(width() - 32, height() - 32, 32, 32));
    }

private:
    const QIcon *m_icon;
};

// The second field of statm is the resident set counted in pages, so it is multiplied by the page
// size: 25,000 pages of 4,096 bytes give 102,400,000. An unreadable or short file gives 0, which
// the report then shows as 0 MB.
qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

QString grouped(qint64 value) {
    return QLocale().toString(value);
}

}  // namespace

// Defines one text getter per name. The name is pasted into the identifier, so langQuit needs an
// entry errorReporter2014r2_langQuit in Texts::Id, and a missing one stops the build.
#define ERROR_REPORT_TEXT(name)                                              \
    QString errorReporter2014r2::name(const QString &language) {             \
        return Texts::text(Texts::Id::errorReporter2014r2_##name, language); \
    }
ERROR_REPORT_TEXT(langSendReport)
ERROR_REPORT_TEXT(langCancel)
ERROR_REPORT_TEXT(langQuit)
ERROR_REPORT_TEXT(langShowExtInformation)
ERROR_REPORT_TEXT(langlbCustomerInformation)
ERROR_REPORT_TEXT(kNotCodeSigned)
ERROR_REPORT_TEXT(defaultErrorMessage)
ERROR_REPORT_TEXT(defaultErrorExplaination)
#undef ERROR_REPORT_TEXT

errorReporter2014r2::errorReporter2014r2() {
    setObjectName(QStringLiteral("errorReporter2014r2"));
    // close() therefore deletes the dialog, so it has to be created with new, and code that may
    // run after a close needs a guarded pointer, as in sendButton_Action.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Untitled"));
    setModal(false);
    resize(600, 494);
    setMinimumSize(600, 400);
    setMaximumSize(32000, 32000);

    // The rectangles below are x, y, width and height within the 600 by 494 window set above. The
    // send button, for instance, ends at 470 + 110 = 580 and 454 + 20 = 474, which leaves 20
    // pixels to the right and below.
    auto *anchors = new AnchorLayout(this);
    using A = AnchorLayout;
    const auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        // Keeps Qt from guessing at rich text, so angle brackets in a message are shown as they
        // are.
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        return l;
    };

    m_icon = new CautionCanvas(&appIconRef, this);
    m_icon->setObjectName(QStringLiteral("CautionIcon"));
    anchors->add(m_icon, {22, 17, 48, 48}, A::Left | A::Top);

    m_message = label("message");
    anchors->add(m_message, {82, 14, 498, 20}, A::Left | A::Top | A::Right);

    m_explaination = label("explaination");
    m_explaination->setWordWrap(true);
    m_explaination->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = m_explaination->font();
    // A 10 point font becomes 8.5 points, hence the fractional size.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_explaination->setFont(small);
    m_explaination->setText(defaultErrorExplaination());
    anchors->add(m_explaination, {82, 35, 498, 46}, A::Left | A::Top | A::Right);

    m_information = new QPlainTextEdit(this);
    m_information->setObjectName(QStringLiteral("information"));
    m_information->setReadOnly(true);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(10);
    // Fixed-pitch report text needs no kerning or ligatures: skipping the shaper where the
    // script allows it lays the report out in about two thirds of the time, pixel for pixel alike.
    fixed.setStyleStrategy(QFont::PreferNoShaping);
    m_information->setFont(fixed);
    m_information->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_information->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    anchors->add(m_information, {20, 202, 560, 218}, A::All);

    m_send = new QPushButton(langSendReport(), this);
    m_send->setObjectName(QStringLiteral("sendButton"));
    m_send->setDefault(true);
    anchors->add(m_send, {470, 454, 110, 20}, A::Right | A::Bottom);

    m_quit = new QPushButton(langQuit(), this);
    m_quit->setObjectName(QStringLiteral("quitButton"));
    // Without this, a focused Quit button would become the dialog's default and Enter would press
    // it. As it is, Enter on Quit or Cancel still goes to Send.
    m_quit->setAutoDefault(false);
    anchors->add(m_quit, {20, 454, 172, 20}, A::Left | A::Bottom);

    m_cancel = new QPushButton(langCancel(), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    anchors->add(m_cancel, {348, 454, 110, 20}, A::Right | A::Bottom);

    m_cbSystemInformation = new QCheckBox(langShowExtInformation(), this);
    m_cbSystemInformation->setObjectName(QStringLiteral("cbSystemInformation"));
    // Set before toggled is connected below, so cbSystemInformation_Action does not run while
    // there is no report yet.
    m_cbSystemInformation->setChecked(true);
    anchors->add(m_cbSystemInformation, {20, 427, 434, 20}, A::Left | A::Bottom);

    m_customer = new QPlainTextEdit(this);
    m_customer->setObjectName(QStringLiteral("taCustomerInformation"));
    QFont eleven = m_customer->font();
    eleven.setPointSize(11);
    m_customer->setFont(eleven);
    m_customer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_customer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    addSpellCheck(m_customer->document());
    // Tab goes on to the report below instead of typing a tab into the description.
    m_customer->setTabChangesFocus(true);
    anchors->add(m_customer, {20, 101, 560, 92}, A::Left | A::Top);

    m_lbCustomer = label("lbCustomerInformation");
    m_lbCustomer->setText(langlbCustomerInformation());
    anchors->add(m_lbCustomer, {22, 80, 553, 20}, A::Left | A::Top);

    // Focus order as laid out: the description, the report, its switch, the buttons from the
    // left.
    setTabOrder(m_customer, m_information);
    setTabOrder(m_information, m_cbSystemInformation);
    setTabOrder(m_cbSystemInformation, m_quit);
    setTabOrder(m_quit, m_cancel);
    setTabOrder(m_cancel, m_send);

    connect(m_send, &QPushButton::clicked, this, &errorReporter2014r2::sendButton_Action);
    connect(m_quit, &QPushButton::clicked, this, &errorReporter2014r2::quitButton_Action);
    connect(m_cancel, &QPushButton::clicked, this, &errorReporter2014r2::cancelButton_Action);
    connect(m_cbSystemInformation, &QCheckBox::toggled, this,
            &errorReporter2014r2::cbSystemInformation_Action);

    // Centred on the screen of the window in front.
    if (QWidget *front = QApplication::activeWindow(); front && front->screen()) {
        placeCentred(this, front->screen()->availableGeometry());
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        placeCentred(this, screen->availableGeometry());
    }

    // Comes last because the frame restored there has to win over the centring above.
    Event_Open();
}

QString errorReporter2014r2::codeSignature() {
    return kNotCodeSigned();
}

// Whole megabytes, rounded down, up to and including 1024; above that, gigabytes rounded to the
// nearest. A machine reporting 15,900 MB gives 15.53 and so "16GB", while exactly 1024 MB stays in
// megabytes.
QString errorReporter2014r2::memoryText(qint64 bytes) {
    const qint64 megabytes = bytes / 1048576;
    if (megabytes > 1024)
        return grouped(qRound64(double(megabytes) / 1024.0)) + QStringLiteral("GB");
    return grouped(megabytes) + QStringLiteral(" MB");
}

// Rounds to the nearest megabyte, unlike memoryText: 1,572,864 bytes are 1.5 MB and read as 2 MB
// here.
QString errorReporter2014r2::memoryInUseText(qint64 bytes, qint64 objects) {
    return grouped(qRound64(double(bytes) / 1048576.0)) + QStringLiteral(" MB (") +
           grouped(objects) + QStringLiteral(" obj)");
}

// A short version is followed by the first number only, else all the numbers are joined by dots.
// With {3, 2, 1, 0, 45}, "3.2.1" gives "3.2.1 (3)" and an empty short version gives "3.2.1.0.45".
// An empty list counts as 0 in the brackets.
QString errorReporter2014r2::versionText(const QString &shortVersion, const QList<int> &numbers) {
    if (!shortVersion.isEmpty())
        return shortVersion + QStringLiteral(" (") + QString::number(numbers.value(0)) +
               QLatin1Char(')');
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return parts.join(QLatin1Char('.'));
}

// For example "Location Europe/Berlin, German (Germany)". The C locale names no language or
// country, so the text then ends after the comma and space.
QString errorReporter2014r2::locationText(const QString &zone, const QLocale &locale) {
    QString name;
    if (locale.language() != QLocale::C)
        name = QLocale::languageToString(locale.language()) + QStringLiteral(" (") +
               QLocale::territoryToString(locale.territory()) + QLatin1Char(')');
    return QStringLiteral("Location ") + zone + QStringLiteral(", ") + name;
}

QString errorReporter2014r2::errorText(const RuntimeFailure &failure) {
    return QString::number(failure.errorNumber) + QLatin1Char(' ') + failure.message +
           QLatin1Char('\n') + failure.stack.join(QLatin1Char('\n'));
}

// Applies to every dialog, open ones included, since the function is looked up at the click. An
// empty function brings back the immediate exit.
void errorReporter2014r2::setQuitFunction(QuitFunction quit) {
    quitFunction() = std::move(quit);
}

void errorReporter2014r2::Event_Open() {
    // The frame comes back from the last report; there is no alert animation on Linux.
    WindowState::restore(this, QStringLiteral("errorReporter2014r2"));
    WindowState::autosave(this, QStringLiteral("errorReporter2014r2"));

    systemInformation = QStringLiteral("Linux ") + QSysInfo::kernelVersion() +
                        QStringLiteral(" (") + QSysInfo::prettyProductName() + QLatin1Char(')');
    applicationName = QCoreApplication::applicationName();
    // Both factors are widened first, because 4,194,304 pages of 4,096 bytes are 16 GiB, more than
    // a 32-bit long can hold.
    const qint64 physical = qint64(sysconf(_SC_PHYS_PAGES)) * qint64(sysconf(_SC_PAGESIZE));
    systemInformation += QStringLiteral("\nMemory ") + memoryText(physical);
    bundleIdentifier = QString::fromLatin1(Config::BundleId);
    systemInformation += QLatin1Char('\n') +
                         locationText(QString::fromUtf8(QTimeZone::systemTimeZoneId()), QLocale());
    appIconRef = QApplication::windowIcon();
    // The object count in this text is the number of widgets alive at this moment, the dialog's
    // own among them.
    const QString inUse =
        memoryInUseText(residentBytes(), qint64(QApplication::allWidgets().size()));
    const QString version =
        versionText(App::ShortVersion(), {App::MajorVersion, App::MinorVersion, App::BugVersion,
                                          App::StageCode, App::NonReleaseVersion});
    applicationInformation = QStringLiteral("Version: ") + version + QStringLiteral(", , ") +
                             inUse + QStringLiteral(", ") + QSysInfo::buildCpuArchitecture() +
                             QStringLiteral(", ") + codeSignature();
}

// The tag is the first eight hex digits of the MD5 of the current tick count. It lets a mail be
// matched with its log entry, as both carry the title. applicationName must already be set, which
// Event_Open does.
void errorReporter2014r2::setTitle(const QString &title) {
    const QByteArray ticks = QByteArray::number(Clock::ticks());
    const QString tag = QString::fromLatin1(
        QCryptographicHash::hash(ticks, QCryptographicHash::Md5).toHex().toUpper().left(8));
    setWindowTitle(applicationName + QLatin1Char(' ') + title + QStringLiteral(" [") + tag +
                   QLatin1Char(']'));
}

QString errorReporter2014r2::GetHWDetails() {
    return QStringLiteral("\n\n") + SupportMail::HardwareReport(SupportMail::currentScreens(),
                                                                platform::readHardwareFacts());
}

QString errorReporter2014r2::extendedPart() {
    return GetHWDetails() + QLatin1Char('\n') + Module1::DatabaseInfo();
}

void errorReporter2014r2::reportError(const RuntimeFailure &failure) {
    setTitle(QStringLiteral("Error Report"));
    QString headline = defaultErrorMessage();
    // Only the first placeholder is replaced, in any letter case; 9 is the length of "<appName>".
    // A translation without it is shown unchanged.
    const qsizetype at = headline.indexOf(QStringLiteral("<appName>"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        headline.replace(at, 9, applicationName);
    m_message->setText(headline);
    m_explaination->setText(defaultErrorExplaination());

    const QString other = Event_gatherOtherInformation();
    // Takes the description as it stands now. What the user types afterwards does not change
    // m_text; sendViaMail reads the field again for that.
    QString text = m_customer->toPlainText() + QLatin1Char('\n') + applicationInformation +
                   QLatin1Char('\n') + errorText(failure) + QStringLiteral("\n\n");
    if (!other.isEmpty())
        text += other + QStringLiteral("\n\n");
    text += systemInformation;
    // Saved before the extended part is added, so that switching the checkbox off can return to
    // exactly this text.
    OldInformation = text;
    if (ShowExtendetInformation)
        text += extendedPart();
    m_text = text;
    m_information->setPlainText(m_text);

    // Done before the window appears, so the report is written before the user can press Quit,
    // which may end the process at once.
    writeLog();

    m_icon->update();
    show();
    SystemBeep::beep();
}

// Gives the path of the log in the user's data folder and creates its folder, or returns an empty
// string and puts the reason in error if that is given. The base is tested first, so an empty one
// never leads to a folder being made directly under the root.
QString errorReporter2014r2::reportFile(QString *error) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = base + QLatin1Char('/') + bundleIdentifier;
    if (base.isEmpty() || !QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Cannot make the folder ") + folder;
        return {};
    }
    return folder + QLatin1Char('/') + applicationName + QStringLiteral(" error report.log");
}

// Appends the report to the log file. Without a bundle identifier, or when the file cannot be
// written, the report goes to the system log instead, so that it is not lost.
void errorReporter2014r2::writeLog() {
    if (bundleIdentifier.isEmpty()) {
        SystemLog::write(SystemLog::Debug, LogTag + m_text);
        return;
    }
    const QDateTime now = Clock::now();
    // Whole hours only: an offset of 19,800 seconds (5:30) is written as +5.
    const int offset = now.offsetFromUtc() / 3600;
    const QString entry =
        Slashes + QLatin1Char('\n') + QStringLiteral("/// Error Report written to disk @ ") +
        now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" (") +
        (offset < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(qAbs(offset)) +
        QStringLiteral(")\n") + Slashes + QStringLiteral("\n\n") + windowTitle() +
        QLatin1Char('\n') + m_text + QStringLiteral("\n\n");

    int number = 0;
    QString reason;
    const QString path = reportFile(&reason);
    if (path.isEmpty()) {
        number = int(QFileDevice::OpenError);
    } else {
        QFile file(path);
        const QByteArray bytes = entry.toUtf8();
        // Appending keeps earlier reports. The flush is part of the test because write may only
        // fill a buffer, and a full disk would show up no sooner than here. The count is compared
        // in UTF-8 bytes, which is what write returns.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) ||
            file.write(bytes) != bytes.size() || !file.flush()) {
            number = int(file.error());
            reason = file.errorString();
        }
    }
    // An empty reason means success: both failing paths above fill it.
    if (reason.isEmpty())
        return;
    SystemLog::write(SystemLog::Debug,
                     LogTag +
                         QStringLiteral("Unable to write the error report to disk, because of a "
                                        "IOException ") +
                         QString::number(number) + QLatin1Char(' ') + reason);
    SystemLog::write(SystemLog::Debug, LogTag + m_text);
}

// Puts the current description above the report, so text typed after the report was built is sent
// too. The mail follows the checkbox, because m_text does.
bool errorReporter2014r2::sendViaMail(const std::function<void(bool taken)> &outcome) {
    const QString body =
        QLatin1Char('\n') + m_customer->toPlainText() + QStringLiteral("\n\n") + m_text;
    const QUrl url = SupportMail::mailtoUrl(QString::fromLatin1(Config::SupportMailAddress),
                                            windowTitle(), body, QStringLiteral("Subject"));
    return SupportMail::handOverMailUrl(url, outcome);
}

void errorReporter2014r2::sendButton_Action() {
    // Out of sight while the mail is handed on; a link no mail program takes brings the dialog
    // back, and with it the user's description.
    const QPointer<errorReporter2014r2> self(this);
    // The answer may arrive after the dialog has been deleted; the QPointer is then null and
    // nothing is done.
    const auto keep = [self] {
        if (!self)
            return;
        self->show();
        SystemBeep::beep();
    };
    // Hidden rather than closed, since closing would delete the dialog together with the
    // description it may have to show again.
    hide();
    const bool handed = sendViaMail([self, keep](bool taken) {
        if (!taken)
            keep();
        else if (self)
            self->close();
    });
    // A link that could not be handed on at all is treated like one that no program took.
    if (!handed)
        keep();
}

// Passes exit code 0 to the quit function if one is set. Otherwise _Exit ends the process at once,
// without running destructors or exit handlers; the log entry has been flushed by then.
void errorReporter2014r2::quitButton_Action() {
    if (quitFunction())
        quitFunction()(0);
    else
        std::_Exit(0);
}

void errorReporter2014r2::cancelButton_Action() {
    close();
}

// Starts from OldInformation each time, so repeated switching does not pile up extended parts.
// Switching on gathers the hardware and database details again; the log file is not written again.
void errorReporter2014r2::cbSystemInformation_Action(bool checked) {
    ShowExtendetInformation = checked;
    m_text = checked ? OldInformation + QLatin1Char('\n') + extendedPart() : OldInformation;
    m_information->setPlainText(m_text);
}

void errorReporter2014r2::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the same way as the Cancel button and ends in close(); QDialog's own
        // handling would call reject() instead.
        m_cancel->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// reportError sets this text as a paragraph of its own between the error and the system
// information; an empty one would be left out.
QString myErrorReported::Event_gatherOtherInformation() {
    return QStringLiteral(
        "This is some private information about my application or the users settings.");
}
