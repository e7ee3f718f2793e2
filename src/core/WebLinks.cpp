#include "core/WebLinks.h"

#include <QDesktopServices>

#include "core/Config.h"
#include "texts/Texts.h"

namespace Module1 {

namespace {

UrlOpener &opener() {
    static UrlOpener o;
    return o;
}

bool openUrl(const QUrl &url) {
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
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
    return openUrl(url);
}

bool OpenOwnFile(const QString &path) {
    return openUrl(QUrl::fromLocalFile(path));
}

}  // namespace Module1
