#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QUrl>
#include <functional>

#include "platform/SysInfo.h"

namespace Module1 {

// Sets ReportString to a fresh hardware report: screens and the allowed hardware facts.
void GetHWDetails();
// Opens a pre-filled error-report mail with the hardware report.
void SendSupportRequest();
// Opens a pre-filled feature-request mail.
void SendFeatureRequest();
// SQLite version, database file facts and the row count of every table.
QString DatabaseInfo();

}  // namespace Module1

namespace SupportMail {

struct ScreenFacts {
    int width = 0;
    int height = 0;
    int depth = 0;
};

// The screens in the platform's order.
QList<ScreenFacts> currentScreens();
QString HardwareReport(const QList<ScreenFacts> &screens, const platform::HardwareFacts &facts);

// A mailto link to one checked address with the subject and body percent-encoded; a failure
// when the address is not one plain mail address.
QUrl mailtoUrl(const QString &address, const QString &subject, const QString &body);
bool isPlainMailAddress(const QString &address);

// Bytes as decimal megabytes in the form "###,###.00": grouped, two decimals, no leading zero.
QString formatMegabytes(qint64 bytes, const QLocale &locale = QLocale());

// Hands mail links to the desktop; tests replace it to catch the link. An empty opener
// restores the desktop's.
using UrlOpener = std::function<void(const QUrl &url)>;
void setUrlOpener(UrlOpener opener);

}  // namespace SupportMail
