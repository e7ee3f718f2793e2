#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Web pages of the maker and the product, opened in the user's browser.
namespace Module1 {

// The maker's home page. A build setting, the same in every language.
QString AppURL(const QString &language = {});
void ShowAllAppsFromAppStore();
void ShareOnTwitter();
void ShareOnFacebook();
void LikeOnFacebook();
void FollowOnTwitter();

// The post-a-message template with "##URL##" where the short link goes.
QString TwitterShareTemplate();
// The template with every "##URL##" replaced by the short link, percent-encoded so that it
// stays one query value.
QString FillShareTemplate(const QString &shareTemplate, const QString &shortLink);

// Hands a URL to the desktop; tests replace it to see what would open. An empty opener restores
// xdg-open.
using UrlOpener = std::function<bool(const QUrl &url)>;
void setUrlOpener(UrlOpener opener);
// Opens an http or https address; any other address is refused and false returned.
bool OpenWebAddress(const QUrl &url);
// Opens one of the program's own files (a help page) with the desktop's handler.
bool OpenOwnFile(const QString &path);
// Hands any link to the desktop without waiting; when no program takes it, or xdg-open cannot be
// started, says so in a message box once that is known, then tells the outcome. False only for a
// link the opener refused at once.
using LinkOutcome = std::function<void(bool taken)>;
bool OpenLink(const QUrl &url, const LinkOutcome &outcome = {});

}  // namespace Module1
