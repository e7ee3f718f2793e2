#include "core/WebLinks.h"

#include <QCoreApplication>
#include <QProcess>

#include "core/Config.h"
#include "core/Dialogs.h"
#include "platform/FileNames.h"
#include "texts/TextFunctions.h"
#include "texts/Texts.h"

namespace Module1 {

namespace {

UrlOpener &opener() {
    static UrlOpener o;
    return o;
}

// A link as the user reads it: a mail link without its subject and text.
QString shownLink(const QUrl &url) {
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0)
        return url.scheme() + QLatin1Char(':') + url.path();
    return url.isLocalFile() ? url.toLocalFile() : url.toDisplayString();
}

void reportNotOpened(const QUrl &url) {
    Dialogs::showMessage(Texts::fillXX(LanguageModule::langLinkNotOpened(), shownLink(url)));
}

// xdg-open finds the desktop's program for the link; the window does not wait for it. Only its
// outcome tells whether a program took the link: it starts even where none is installed.
void handToXdgOpen(const QUrl &url, const LinkOutcome &outcome) {
    auto *process = new QProcess(QCoreApplication::instance());
    // A browser it starts may go on writing long after; nothing waits on a pipe of ours.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, url, outcome](QProcess::ProcessError error) {
                         // A crash is reported once, when it has finished.
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         reportNotOpened(url);
                         if (outcome)
                             outcome(false);
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, url, outcome](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         // The program's end kills an xdg-open still waiting on its browser.
                         if (QCoreApplication::closingDown())
                             return;
                         const bool taken = status == QProcess::NormalExit && exitCode == 0;
                         if (!taken)
                             reportNotOpened(url);
                         if (outcome)
                             outcome(taken);
                     });
    process->start(QStringLiteral("xdg-open"), {QString::fromLatin1(url.toEncoded())});
}

QString config(const char *value) {
    return QString::fromLatin1(value);
}

}  // namespace

QString AppURL(const QString &) {
    return config(Config::HomePageURL);
}

void ShowAllAppsFromAppStore() {
    OpenWebAddress(QUrl(config(Config::AppStoreURL)));
}

QString TwitterShareTemplate() {
    return config(Config::TwitterShareBase) +
           QStringLiteral(
               "/intent/tweet?original_referer=##URL##&ref_src=twsrc%5Etfw"
               "&text=Pactilo&tw_p=tweetbutton&url=##URL##");
}

QString FillShareTemplate(const QString &shareTemplate, const QString &shortLink) {
    QString filled = shareTemplate;
    return filled.replace(QStringLiteral("##URL##"),
                          QString::fromLatin1(QUrl::toPercentEncoding(shortLink)));
}

void ShareOnTwitter() {
    const QString address =
        FillShareTemplate(TwitterShareTemplate(), LanguageModule::langAppURLShort());
    OpenWebAddress(QUrl::fromEncoded(address.toUtf8()));
}

void ShareOnFacebook() {
    const QString address =
        config(Config::FacebookShareBase) + QStringLiteral("/sharer/sharer.php?u=") +
        QString::fromLatin1(QUrl::toPercentEncoding(LanguageModule::langAppURLShort()));
    OpenWebAddress(QUrl::fromEncoded(address.toUtf8()));
}

void LikeOnFacebook() {
    OpenWebAddress(QUrl(LanguageModule::langFacebookURL()));
}

void FollowOnTwitter() {
    OpenWebAddress(QUrl(config(Config::TwitterPageURL)));
}

void setUrlOpener(UrlOpener o) {
    opener() = std::move(o);
}

bool OpenWebAddress(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return OpenLink(url);
}

bool OpenOwnFile(const QString &path) {
    // A name that is not UTF-8 goes by its own bytes, percent-encoded.
    if (platform::holdsRawBytes(path))
        return OpenLink(
            QUrl::fromEncoded("file://" + platform::encodeFileName(path).toPercentEncoding("/")));
    return OpenLink(QUrl::fromLocalFile(path));
}

bool OpenLink(const QUrl &url, const LinkOutcome &outcome) {
    if (!opener()) {
        handToXdgOpen(url, outcome);
        return true;
    }
    const bool opened = opener()(url);
    if (!opened)
        reportNotOpened(url);
    if (outcome)
        outcome(opened);
    return opened;
}

}  // namespace Module1
