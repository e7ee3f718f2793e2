#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "core/WebLinks.h"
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
QUrl mailtoUrl(const QString &address, const QString &subject, const QString &body,
               const QString &subjectKey = QStringLiteral("subject"));
bool isPlainMailAddress(const QString &address);

// One address as a mailto link may carry it: one "@" with text on both sides, and no blank,
// control character or any of ? & # % , ; < > ".
bool isCheckedRecipient(const QString &address);
// A bare mailto link to one address that passes isCheckedRecipient, without subject or body;
// an invalid URL for any other text.
QUrl mailtoUrl(const QString &address);
// A mailto link to the recipients that pass isCheckedRecipient (the others are left out), each
// percent-encoded and joined by ","; subject and body encoded as RFC 6068 asks, every line break
// as CR LF. Without a body the link has no body field.
QUrl mailtoUrl(const QStringList &recipients, const QString &subject,
               const std::optional<QString> &body);

// Bytes as decimal megabytes in the form "###,###.00": grouped, two decimals, no leading zero.
QString formatMegabytes(qint64 bytes, const QLocale &locale = QLocale());

// Hands mail links to the desktop; tests replace it to catch the link. An empty opener
// restores the desktop's.
using UrlOpener = std::function<void(const QUrl &url)>;
void setUrlOpener(UrlOpener opener);
// Hands a mail link to the opener without waiting; one no mail program takes is reported.
void openMailUrl(const QUrl &url);
// Hands a mail link to the opener: false at once for a link longer than one program argument may
// be (128 KiB); else true, and the outcome tells once, when known, whether a program took it.
bool handOverMailUrl(const QUrl &url, const Module1::LinkOutcome &outcome);
inline constexpr qsizetype MaxMailUrlBytes = 128 * 1024;

}  // namespace SupportMail
