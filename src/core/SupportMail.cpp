/*
 * Builds mailto links and the hardware and database reports, and hands the links over for opening.
 * A support request first fills ReportString, then composes the body, has mailtoUrl encode it and
 * passes the link to openUrl, which uses a replaced opener or else Module1::OpenLink. Addresses
 * meet one of two checks: a strict one that raises a failure, and a wider one that yields an
 * invalid URL or leaves the recipient out. DatabaseInfo stands apart and returns its text without
 * making a mail.
 */
#include "core/SupportMail.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QUrlQuery>

#include "core/Config.h"
#include "core/Failure.h"
#include "core/Formatting.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "core/WebLinks.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace SupportMail {

namespace {

const QString kSeparator = QString(54, QLatin1Char('*'));

// The static inside the function is built at first use, so the opener can be set or read whatever
// the order in which static objects are initialised.
UrlOpener &opener() {
    static UrlOpener current;
    return current;
}

void openUrl(const QUrl &url) {
    if (opener())
        opener()(url);
    else
        Module1::OpenLink(url);
}

// langMailBody carries the old link's "&body=" separator; the body is what follows it.
QString mailGreeting() {
    // mailtoUrl adds its own body field, so a separator left in place would show up as text in the
    // mail. A text without the prefix is used whole.
    static const QString prefix = QStringLiteral("&body=");
    QString text = LanguageModule::langMailBody();
    if (text.startsWith(prefix))
        text.remove(0, prefix.size());
    return text;
}

QString applicationName() {
    return Module1::ApplicationName;
}

// Name, version and platform lines shared by both mails, after the greeting.
QString mailIntroduction() {
    const QString app = applicationName();
    return mailGreeting() + QStringLiteral("\n\n") + LanguageModule::langUseApplication() +
           QStringLiteral("\n\n") + app + QLatin1Char('\n') + Module1::BuildString +
           QLatin1Char('\n') + Module1::PlatformString + QStringLiteral("\n\n");
}

QString mailSubject(const QString &prefix) {
    return prefix + applicationName() + QLatin1Char(' ') + Module1::BuildString;
}

QString dateAndTime(const QDateTime &when) {
    const QLocale locale;
    return Texts::shortDate(when.date(), locale) + QLatin1Char(' ') +
           locale.toString(when.time(), QLocale::LongFormat);
}

// Runs a read-only query and returns its first row; a query without a row fails the report.
platform::Statement firstRow(platform::Database &db, const QString &sql) {
    // The statement comes back already standing on its first row, so callers read columns without
    // another step.
    platform::Statement st = db.prepare(sql);
    if (!st.isValid() || !st.step())
        throw PactiloError(QStringLiteral("Database report: ") + db.errorMessage());
    return st;
}

}  // namespace

QList<ScreenFacts> currentScreens() {
    QList<ScreenFacts> out;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        out.append({geometry.width(), geometry.height(), screen->depth()});
    }
    return out;
}

QString HardwareReport(const QList<ScreenFacts> &screens, const platform::HardwareFacts &facts) {
    QString report = LanguageModule::langHWDetails() + QStringLiteral("\n\n");
    report +=
        QStringLiteral("Screen count: ") + QString::number(screens.size()) + QLatin1Char('\n');
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const ScreenFacts &s = screens.at(i);
        // Counted from 1 for the reader: a single 1920x1080 screen of depth 24 gives "Screen 1
        // resolution: 1920x1080 • 24 Bit".
        report += QStringLiteral("Screen %1 resolution: %2x%3 • %4 Bit\n")
                      .arg(i + 1)
                      .arg(s.width)
                      .arg(s.height)
                      .arg(s.depth);
    }
    report += kSeparator + QLatin1Char('\n');
    for (const QString &line : facts.lines())
        report += line + QLatin1Char('\n');
    report += kSeparator + QLatin1Char('\n');
    return report;
}

bool isPlainMailAddress(const QString &address) {
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"));
    return pattern.match(address).hasMatch();
}

QUrl mailtoUrl(const QString &address, const QString &subject, const QString &body,
               const QString &subjectKey) {
    // Checked before any part of the link is built, so callers must be ready for the exception.
    if (!isPlainMailAddress(address))
        throw PactiloError(QStringLiteral("Not a mail address: ") + address);
    // Values go in already encoded, so "&", "=", "+", "#" and "%" stay part of them.
    const auto encoded = [](const QString &value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    QUrlQuery query;
    query.addQueryItem(subjectKey, encoded(subject));
    query.addQueryItem(QStringLiteral("body"), encoded(body));
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    url.setQuery(query);
    return url;
}

// Wider than isPlainMailAddress: "a@localhost" and letters beyond ASCII pass here. "a@b,c@d"
// already fails at the count of "@".
bool isCheckedRecipient(const QString &address) {
    if (address.count(QLatin1Char('@')) != 1)
        return false;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at == 0 || at == address.size() - 1)
        return false;
    // Several of these have a meaning of their own in a mailto link: "?" starts the fields, "&"
    // parts them, "," parts recipients and "%" starts an encoded byte.
    static const QString forbidden = QStringLiteral("?&#%,;<>\"");
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.unicode() < 0x20 ||
            c.unicode() == 0x7f || forbidden.contains(c))
            return false;
    }
    return true;
}

QUrl mailtoUrl(const QString &address) {
    if (!isCheckedRecipient(address))
        return {};
    // "@" and "+" stay readable, other reserved or non-ASCII characters are encoded. Strict mode
    // makes a malformed link invalid instead of repairing it.
    return QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(address, "@+"), QUrl::StrictMode);
}

QUrl mailtoUrl(const QStringList &recipients, const QString &subject,
               const std::optional<QString> &body) {
    const auto field = [](QString value) {
        // The order matters. Pairs shrink to LF first, then lone CRs become LF, and only then does
        // each LF grow to CR LF; growing at once would turn "\r\n" into "\r\r\n". "a\nb" ends as
        // "a%0D%0Ab".
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        value.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return QUrl::toPercentEncoding(value);
    };
    QByteArrayList to;
    for (const QString &address : recipients) {
        if (isCheckedRecipient(address))
            to.append(QUrl::toPercentEncoding(address, "@+"));
    }
    // When no recipient passes the check, the link starts "mailto:?subject=" and names nobody; it
    // is still returned.
    QByteArray text = "mailto:" + to.join(',') + "?subject=" + field(subject);
    // An empty text that is present still adds an empty body field; only a missing value leaves
    // the field out.
    if (body)
        text += "&body=" + field(*body);
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

// Rounds in whole numbers, so binary fractions cannot shift a half. A negative size counts as 0.
QString formatMegabytes(qint64 bytes, const QLocale &locale) {
    // Hundredths of a decimal megabyte (bytes / 1000 / 1000), rounded half up.
    const qint64 hundredths = (qMax<qint64>(bytes, 0) + 5000) / 10000;
    // 1234567 bytes give (1234567 + 5000) / 10000 = 123 hundredths, so 1.23 goes to the mask.
    return Module1::FormatMask(double(hundredths) / 100.0, locale);
}

void setUrlOpener(UrlOpener newOpener) {
    opener() = std::move(newOpener);
}

void openMailUrl(const QUrl &url) {
    openUrl(url);
}

bool handOverMailUrl(const QUrl &url, const Module1::LinkOutcome &outcome) {
    // Measured on the encoded form, which is longer than the text: one line break alone takes the
    // six bytes "%0D%0A". The outcome is not called when the link is refused here.
    if (url.toEncoded().size() > MaxMailUrlBytes)
        return false;
    // With a replaced opener the outcome is told inside this call, before it returns, so a caller
    // must have its state ready beforehand.
    if (opener()) {
        opener()(url);
        if (outcome)
            outcome(true);
        return true;
    }
    // The true returned next says only that the link was handed on; whether a program took it is
    // left to the outcome.
    Module1::OpenLink(url, outcome);
    return true;
}

}  // namespace SupportMail

namespace Module1 {

void GetHWDetails() {
    ReportString =
        SupportMail::HardwareReport(SupportMail::currentScreens(), platform::readHardwareFacts());
}

void SendSupportRequest() {
    using namespace SupportMail;
    // Has to come before the body is put together, which ends with the ReportString set here.
    GetHWDetails();
    const QString app = applicationName();
    const QString body = mailIntroduction() + LanguageModule::langProblem() + app +
                         QStringLiteral("»\n\n") + LanguageModule::langProblemBeschreibung() +
                         QStringLiteral("\n\n\n") + ReportString;
    openUrl(mailtoUrl(QString::fromLatin1(Config::SupportMailAddress),
                      mailSubject(QStringLiteral("Error Report: ")), body));
}

// Carries no hardware report and leaves ReportString as it is.
void SendFeatureRequest() {
    using namespace SupportMail;
    const QString body = mailIntroduction() + LanguageModule::langNewFeature() + applicationName() +
                         QStringLiteral("»\n\n");
    openUrl(mailtoUrl(QString::fromLatin1(Config::SupportMailAddress),
                      mailSubject(QStringLiteral("Feature Request: ")), body));
}

// Without a connection the version stays empty and the table list is only its heading, but the
// file facts are still given. A failing query raises a PactiloError instead.
QString DatabaseInfo() {
    platform::Database &database = db();
    QString version;
    QString tables = QStringLiteral("Tables and counts:");
    if (database.connect()) {
        // The names are gathered first, and the inner block destroys the statement before the
        // counting queries start.
        QStringList names;
        {
            platform::Statement st = database.prepare(
                QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type='table'"));
            if (!st.isValid())
                throw PactiloError(QStringLiteral("Database report: ") + database.errorMessage());
            while (st.step())
                names << st.text(QStringLiteral("tbl_name"));
        }
        for (const QString &name : names) {
            // SQL takes no bound parameter for a table name, so the name goes into the text as a
            // quoted identifier.
            const platform::Statement count =
                SupportMail::firstRow(database, QStringLiteral("SELECT COUNT(*) AS count from ") +
                                                    platform::quoteIdentifier(name));
            tables += QLatin1Char('\n') + name + QStringLiteral(":  ") +
                      count.text(QStringLiteral("count")) + QStringLiteral(" Entries");
        }
        version =
            SupportMail::firstRow(database, QStringLiteral("SELECT sqlite_version() as version"))
                .text(QStringLiteral("version"));
    }

    const QFileInfo file(database.databaseFile());
    // Not every file system records a birth time. The last metadata change then stands in, which
    // can be later than the creation.
    QDateTime created = file.birthTime();
    if (!created.isValid())
        created = file.metadataChangeTime();

    return QStringLiteral("Database version: ") + version + QLatin1Char('\n') +
           QStringLiteral("Database file: ") + ShellPath(database.databaseFile()) +
           QLatin1Char('\n') + QStringLiteral("Database size: ") +
           SupportMail::formatMegabytes(file.size()) + QStringLiteral(" MB\n") +
           QStringLiteral("Database created: ") + SupportMail::dateAndTime(created) +
           QLatin1Char('\n') + QStringLiteral("Database last change: ") +
           SupportMail::dateAndTime(file.lastModified()) + QStringLiteral("\n\n") + tables;
}

}  // namespace Module1
