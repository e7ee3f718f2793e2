#include "core/WebLinks.h"

#include <QDesktopServices>

#include "core/Config.h"
#include "core/Dialogs.h"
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
    return OpenLink(QUrl::fromLocalFile(path));
}

bool OpenLink(const QUrl &url) {
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        Dialogs::showMessage(Texts::fillXX(LanguageModule::langLinkNotOpened(), shownLink(url)));
    return opened;
}

}  // namespace Module1
