#pragma once

#include <QString>

// The two templates of the partner mails: a change request and a notice of termination. Each is
// held in a Module1 property and kept in the preferences under its key; an empty template stands
// for its localised default text.
namespace MailTemplate {

enum class Kind { Change, Termination };

// "EmailBody" or "EmailBodyTermination".
QString preferenceKey(Kind kind);
// The localised default text (placeholders in capitals, the same in every language).
QString defaultText(Kind kind);
// "[CONTRACT CHANGE]" or "[CONTRACT TERMINATION]": replaced only when the editor shows it.
QString headingPlaceholder(Kind kind);
// "Contract Change" or "Contract Termination", localised.
QString headingText(Kind kind);

// The property that holds the template.
QString &stored(Kind kind);
// What the editor shows: the template (for a change request set to its default when empty; for
// a termination its default stands in without being stored) with the first heading
// placeholder, whatever its letter case, replaced by the heading text.
QString editorText(Kind kind);
// The template a mail is built from: the change request after Module1::MakeBodyText, the
// termination or its default while it is empty.
QString mailText(Kind kind);
// Keeps the text as the template and writes every preference.
void store(Kind kind, const QString &text);

}  // namespace MailTemplate
