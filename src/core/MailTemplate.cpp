/*
 * Chooses by kind between the two templates in Module1 and their localised defaults and headings.
 * For display, editorText takes the text from mailText and replaces one heading placeholder; on
 * the way back, store assigns through the reference from stored and then saves.
 */
#include "core/MailTemplate.h"

#include "core/Formatting.h"
#include "core/Module1.h"
#include "core/Preferences.h"
#include "texts/Texts.h"

namespace MailTemplate {

namespace {
QString replacedFirst(QString text, const QString &placeholder, const QString &value) {
    const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
    // The text is a by-value copy, so the template in Module1 keeps its placeholder; without a
    // match the copy is returned unchanged.
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
    return text;
}
}  // namespace

QString preferenceKey(Kind kind) {
    return kind == Kind::Change ? QStringLiteral("EmailBody")
                                : QStringLiteral("EmailBodyTermination");
}

QString defaultText(Kind kind) {
    return kind == Kind::Change ? LanguageModule::langEmailBody()
                                : LanguageModule::langEmailBodyTermination();
}

QString headingPlaceholder(Kind kind) {
    return kind == Kind::Change ? QStringLiteral("[CONTRACT CHANGE]")
                                : QStringLiteral("[CONTRACT TERMINATION]");
}

QString headingText(Kind kind) {
    return kind == Kind::Change ? LanguageModule::langContractChange()
                                : LanguageModule::langContractTermination();
}

QString &stored(Kind kind) {
    return kind == Kind::Change ? Module1::EmailBody : Module1::EmailBodyTermination;
}

QString mailText(Kind kind) {
    if (kind == Kind::Change) {
        // Must run before EmailBody is read, since it fills an empty template; the termination
        // branch below leaves its property empty.
        Module1::MakeBodyText();
        return Module1::EmailBody;
    }
    return Module1::EmailBodyTermination.isEmpty() ? defaultText(kind)
                                                   : Module1::EmailBodyTermination;
}

QString editorText(Kind kind) {
    return replacedFirst(mailText(kind), headingPlaceholder(kind), headingText(kind));
}

void store(Kind kind, const QString &text) {
    // Assigned first, because writePrefs takes the values it saves from the Module1 properties.
    stored(kind) = text;
    Module1::writePrefs();
}

}  // namespace MailTemplate
