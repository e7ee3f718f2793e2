/*
 * Builds the parts of a mail to a contract's partner and joins them into a mailto link. Url calls
 * Subject and Recipients itself; the body is prepared beforehand, with OwnAddressText able to
 * supply the address that ExpandTemplate inserts. All functions work on their arguments alone and
 * keep no state.
 */
#include "core/ContractMail.h"

#include "core/SupportMail.h"
#include "texts/Texts.h"

namespace ContractMail {

QString replaceFirst(const QString &text, const QString &placeholder, const QString &value) {
    const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
    // An empty placeholder is found at position 0, so without this test the value would be put in
    // front of the text.
    if (at < 0 || placeholder.isEmpty())
        return text;
    QString out = text;
    return out.replace(at, placeholder.size(), value);
}

QString ExpandTemplate(const QString &templateText, const TemplateValues &values) {
    // The order matters: a placeholder inside an inserted value is seen by the later steps, not by
    // the earlier ones.
    QString body = replaceFirst(templateText, QStringLiteral("[KDNR]"), values.kunden_nr);
    body = replaceFirst(body, QStringLiteral("[VNR]"), values.vnummer);
    body = replaceFirst(body, QStringLiteral("[CONTRACT]"), values.vbezeichnung);
    return replaceFirst(body, QStringLiteral("[YOURADDRESS]"), values.address);
}

QString Subject(Kind kind, const QString &name, const QString &number) {
    const QString tail = name + QStringLiteral(" - ") + number;
    switch (kind) {
    case Kind::Change:
        return LanguageModule::langContractChange() + QStringLiteral(": ") + tail;
    case Kind::Termination:
        return LanguageModule::langContractTermination() + QStringLiteral(": ") + tail;
    case Kind::Plain:
        break;
    }
    return tail;
}

QStringList Recipients(const QString &recipientText) {
    QStringList out;
    for (const QString &part : recipientText.split(QLatin1Char(';'))) {
        const QString address = part.trimmed();
        // A part that fails the check is left out silently, so the list can be empty; order and
        // duplicates are kept.
        if (SupportMail::isCheckedRecipient(address))
            out.append(address);
    }
    return out;
}

QUrl Url(Kind kind, const QString &recipientText, const QString &name, const QString &number,
         const QString &body) {
    const QString subject = Subject(kind, name, number);
    // A plain mail drops any body passed in, while a notice hands its body on even when it is
    // empty.
    if (kind == Kind::Plain)
        return SupportMail::mailtoUrl(Recipients(recipientText), subject, std::nullopt);
    return SupportMail::mailtoUrl(Recipients(recipientText), subject, body);
}

bool isGermanLayout(const QString &language) {
    // Whole tags are compared, so a tag not listed here, such as "de-LU", gets the international
    // layout.
    for (const char *tag : {"de-AT", "de-CH", "de_DE", "de", "de-DE"}) {
        if (language.compare(QLatin1String(tag), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString OwnAddressText(const platform::ContactCard &owner, const QString &language) {
    const QChar lineBreak = QLatin1Char('\n');
    const bool german = isGermanLayout(language);
    QString out = owner.givenName + QLatin1Char(' ') + owner.familyName + lineBreak;
    for (const platform::ContactCard::Address &address : owner.addresses) {
        out += address.street + lineBreak;
        out += address.postalCode + QLatin1Char(' ') + address.locality + lineBreak;
        if (!german) {
            // Region "Ohio" and country "USA" give "Ohio, USA"; without a region the line is just
            // the country, with no stray comma.
            if (!address.region.isEmpty())
                out += address.region + QStringLiteral(", ");
            out += address.country + lineBreak + lineBreak;
        }
    }
    return out;
}

}  // namespace ContractMail
