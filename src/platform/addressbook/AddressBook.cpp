/*
 * Reads a folder of vCard files into contact cards and serves them as shared, unchanging
 * snapshots. unfoldedLines() turns a file's bytes into logical lines, parseLine() splits each into
 * name, parameters and value, and parseVCards() feeds them to applyLine() until the card's END.
 * Lookups go through openLocked(), which needs m_mutex held: it compares folder and file times
 * with those remembered, parses only files that changed and puts a new snapshot in place of the
 * old. Cards are then found by the id that personIdFor() makes from the UID.
 */
#include "platform/addressbook/AddressBook.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QStringDecoder>

#include "platform/PrefsStore.h"
#include "platform/RegularFile.h"

namespace platform {

namespace {

struct ContentLine {
    QString group;                                  // as written, without the dot
    QString name;                                   // upper case, group prefix removed
    QList<std::pair<QString, QStringList>> params;  // name upper case, values as written
    QString value;                                  // still escaped
    bool base64 = false;                            // ENCODING=b or BASE64
};

// Looks only before the first colon, or at the whole line without one, so that the words in a
// value do not count. unfoldedLines() needs this to tell a soft line break from the "=" padding at
// the end of base64 data, which must not swallow the next line.
bool isQuotedPrintable(QStringView line) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return line.left(colon < 0 ? line.size() : colon)
        .contains(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive);
}

QStringList unfoldedLines(const QByteArray &data) {
    const bool bom = data.startsWith("\xEF\xBB\xBF");
    const QByteArray bytes = bom ? data.mid(3) : data;
    // Without the byte order mark, which would otherwise stick to the first BEGIN and hide it. The
    // decoding is all or nothing: one invalid UTF-8 sequence makes the whole file Latin-1.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Old cards are often written in a Western code page.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // CRLF goes first: replacing the lone CR before it would turn each CRLF into two breaks, and
    // the empty line between would end a soft-broken value too early.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    bool softBreak = false;  // a quoted-printable value ended in "=" and goes on
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const bool continuation =
            !raw.isEmpty() && (raw.at(0) == QLatin1Char(' ') || raw.at(0) == QLatin1Char('\t'));
        // The soft break is tested before the folding rule because a blank at the start of the
        // next quoted-printable line belongs to the value. So "NOTE;ENCODING=QUOTED-PRINTABLE:ab="
        // followed by " cd" becomes "...:ab cd", while ordinary folding drops that one blank.
        if (softBreak && !lines.isEmpty()) {
            lines.last().chop(1);
            lines.last() += raw;
        } else if (continuation && !lines.isEmpty()) {
            lines.last() += raw.mid(1);
        } else if (!raw.isEmpty()) {
            lines << raw;
        }
        // Judged on the joined line, which still has its parameters in front, so a value may run
        // over more than two lines.
        softBreak = !lines.isEmpty() && lines.last().endsWith(QLatin1Char('=')) &&
                    isQuotedPrintable(lines.last());
    }
    return lines;
}

// Turns "=C3=A9" into the two bytes C3 A9, which decodeCharset() then reads as one character. An
// "=" without two hex digits after it is kept as it stands, so damaged input loses no text.
QByteArray decodeQuotedPrintable(const QByteArray &in) {
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) == '=' && i + 2 < in.size()) {
            bool ok = false;
            const int byte = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(byte);
                i += 2;
                continue;
            }
        }
        out += in.at(i);
    }
    return out;
}

QString decodeCharset(const QByteArray &bytes, const QString &charset) {
    // No CHARSET means UTF-8. A name Qt does not know gives an empty optional and goes straight to
    // the fallback below.
    if (const auto encoding =
            charset.isEmpty() ? std::optional(QStringConverter::Utf8)
                              : QStringConverter::encodingForName(charset.toLatin1().constData())) {
        QStringDecoder decoder(*encoding, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        if (!decoder.hasError())
            return text;
    }
    // Unknown charsets and broken UTF-8: the Western code pages read close enough as Latin-1.
    return QString::fromLatin1(bytes);
}

// Splits at the separator where it stands outside a quoted value; the quotes stay.
QStringList splitOutsideQuotes(const QString &text, QChar separator) {
    QStringList out;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == separator && !quoted) {
            out << text.mid(start, i - start);
            start = i + 1;
        }
    }
    out << text.mid(start);
    return out;
}

// Splits one unfolded line: "item1.TEL;HOME:555" gives group "item1", name "TEL", a TYPE parameter
// with "HOME" and the value "555". A line without a colon outside quotes gives nullopt, and
// parseVCards() passes it over.
std::optional<ContentLine> parseLine(const QString &line) {
    // The value starts at the first colon outside a quoted parameter value.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(':') && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0)
        return std::nullopt;

    ContentLine out;
    out.value = line.mid(colon + 1);
    const QStringList parts = splitOutsideQuotes(line.left(colon), QLatin1Char(';'));
    QString name = parts.first();
    // The last dot counts, so whatever stands before it is the group and the name itself holds
    // none.
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0) {
        out.group = name.left(dot).trimmed();
        name = name.mid(dot + 1);
    }
    out.name = name.trimmed().toUpper();
    static const QStringList bareEncodings{QStringLiteral("QUOTED-PRINTABLE"),
                                           QStringLiteral("BASE64"), QStringLiteral("8BIT"),
                                           QStringLiteral("7BIT"), QStringLiteral("B")};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &param = parts.at(i);
        const qsizetype eq = param.indexOf(QLatin1Char('='));
        // Version 2.1 writes bare values: "TEL;HOME;VOICE", "PHOTO;BASE64".
        QString pname = eq < 0 ? (bareEncodings.contains(param.trimmed(), Qt::CaseInsensitive)
                                      ? QStringLiteral("ENCODING")
                                      : QStringLiteral("TYPE"))
                               : param.left(eq).trimmed().toUpper();
        const QString pvalue = eq < 0 ? param : param.mid(eq + 1);
        QStringList values;
        // TYPE="cell,voice" and TYPE=cell,voice are the same list.
        QString unquoted = pvalue;
        // The quotes go before the split, so a comma inside a quoted value separates just like one
        // outside.
        unquoted.remove(QLatin1Char('"'));
        for (const QString &v : unquoted.split(QLatin1Char(','), Qt::SkipEmptyParts))
            values << v;
        out.params.append({pname, values});
    }
    // The value is decoded only after this loop because CHARSET may stand after ENCODING. The bare
    // form counts under TYPE as well, for cards that write TYPE=QUOTED-PRINTABLE.
    bool quotedPrintable = false;
    QString charset;
    for (const auto &[pname, values] : out.params) {
        for (const QString &v : values) {
            if ((pname == QLatin1String("ENCODING") || pname == QLatin1String("TYPE")) &&
                v.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0)
                quotedPrintable = true;
            if (pname == QLatin1String("ENCODING") &&
                (v.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0 ||
                 v.compare(QLatin1String("BASE64"), Qt::CaseInsensitive) == 0))
                out.base64 = true;
            if (pname == QLatin1String("CHARSET"))
                charset = v.trimmed();
        }
    }
    if (quotedPrintable)
        out.value = decodeCharset(decodeQuotedPrintable(out.value.toLatin1()), charset);
    // Base64 data is left encoded here and only flagged, and backslash escapes are still in the
    // value: applyLine() undoes them, since a structured value must be split at its semicolons
    // first.
    return out;
}

// Undoes the backslash escapes: "\n" and "\N" become a line break, and before another character
// the backslash just goes, so "\," gives ",". A single backslash at the very end is kept.
QString unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(++i);
            out += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(QLatin1Char('\n'))
                                                                          : next;
        } else {
            out += c;
        }
    }
    return out;
}

// Components of a structured value, split at unescaped semicolons, each unescaped.
QStringList components(const QString &value, qsizetype atLeast) {
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i == value.size() || value.at(i) == QLatin1Char(';')) {
            out << unescape(QStringView(value).mid(start, i - start));
            start = i + 1;
        } else if (value.at(i) == QLatin1Char('\\')) {
            // Steps over the escaped character, so that its semicolon does not split: "a\;b;c"
            // gives "a;b" and "c".
            ++i;
        }
    }
    // Short values are filled up with empty strings, so callers may index up to atLeast - 1
    // without a check.
    while (out.size() < atLeast)
        out << QString();
    return out;
}

// Gathers the values of all TYPE parameters, since "TYPE=home;TYPE=voice" and "TYPE=home,voice"
// mean the same. Lower case lets them be compared directly.
QStringList typesOf(const ContentLine &line) {
    QStringList types;
    for (const auto &[name, values] : line.params) {
        if (name != QLatin1String("TYPE"))
            continue;
        for (const QString &v : values)
            types << v.trimmed().toLower();
    }
    return types;
}

// Returns 0 for no preference, otherwise the smallest number given, 1 being the strongest. A PREF
// that is no positive number counts as 1, as does TYPE=pref, so PREF=3 together with TYPE=pref
// gives 1.
int prefOf(const ContentLine &line) {
    int pref = 0;
    for (const auto &[name, values] : line.params) {
        if (name == QLatin1String("PREF")) {
            bool ok = false;
            const int n = values.value(0).trimmed().toInt(&ok);
            const int value = ok && n > 0 ? n : 1;
            pref = pref == 0 ? value : qMin(pref, value);
        } else if (name == QLatin1String("TYPE")) {
            for (const QString &v : values) {
                if (v.trimmed().compare(QLatin1String("pref"), Qt::CaseInsensitive) == 0)
                    pref = pref == 0 ? 1 : qMin(pref, 1);
            }
        }
    }
    return pref;
}

// An inline photo is decoded; an address is kept as text and never fetched.
void applyPhoto(ContactCard &card, const ContentLine &line) {
    const QString value = line.value.trimmed();
    QByteArray encoded;
    if (line.base64) {
        encoded = value.toLatin1();
    } else if (value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        // A data address is taken only if ";base64" stands right before its first comma, as in
        // "data:image/png;base64,...". Other forms leave the card's photo as it was.
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        if (comma < 0 || !value.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
            return;
        encoded = value.mid(comma + 1).toLatin1();
    } else {
        card.photoUri = value;
        return;
    }
    // Base64 grows by a third: anything longer cannot decode within the bound.
    if (encoded.size() > MaxPhotoSize / 3 * 4 + 8)
        return;
    // The bound above is an estimate made before decoding, with 8 characters to spare for rounding
    // and padding, so the exact size is checked again on the decoded bytes.
    encoded.replace(' ', QByteArray());
    auto decoded = QByteArray::fromBase64Encoding(encoded);
    if (decoded && decoded.decoded.size() <= MaxPhotoSize)
        card.photo = std::move(decoded.decoded);
}

// "_$!<HomePage>!$_" names a built-in label; other labels are the user's own text.
QString unwrappedLabel(QString label) {
    // The two marks are four characters each and cannot overlap, as ">" is not in the first, so
    // the text is at least 8 long: "_$!<HomePage>!$_" has 16 and leaves the 8 of "HomePage".
    if (label.startsWith(QLatin1String("_$!<")) && label.endsWith(QLatin1String(">!$_")))
        label = label.mid(4, label.size() - 8);
    return label;
}

// Runs at the card's END because a label line may stand before or after the property it names.
// Both are joined by their group, compared in lower case; a value without a group, or with one
// that has no label, gets an empty label.
void applyGroupLabels(ContactCard &card, const QHash<QString, QString> &labels) {
    if (labels.isEmpty())
        return;
    const auto label = [&labels](const QString &group) {
        return group.isEmpty() ? QString() : labels.value(group.toLower());
    };
    for (QList<ContactCard::Value> *list :
         {&card.emails, &card.phones, &card.urls, &card.impps, &card.related}) {
        for (ContactCard::Value &v : *list)
            v.label = label(v.group);
    }
    for (ContactCard::Address &a : card.addresses)
        a.label = label(a.group);
}

// Stores one property in the card. For single fields such as FN or NOTE a later line replaces an
// earlier one, while mail addresses, phones, postal addresses and links add up. Names without a
// branch here are ignored.
void applyLine(ContactCard &card, const ContentLine &line) {
    const QString &name = line.name;
    if (name == QLatin1String("UID")) {
        card.uid = unescape(line.value).trimmed();
    } else if (name == QLatin1String("FN")) {
        card.formattedName = unescape(line.value);
    } else if (name == QLatin1String("N")) {
        const QStringList n = components(line.value, 5);
        card.familyName = n.at(0);
        card.givenName = n.at(1);
        card.additionalNames = n.at(2);
        card.honorificPrefixes = n.at(3);
        card.honorificSuffixes = n.at(4);
    } else if (name == QLatin1String("ORG")) {
        // "ORG:Firm;;Sales" gives the organization "Firm" and the one unit "Sales": empty units
        // are dropped, but the first component keeps its place even when empty.
        const QStringList units = components(line.value, 1);
        card.organization = units.at(0);
        card.organizationUnits.clear();
        for (qsizetype i = 1; i < units.size(); ++i) {
            if (!units.at(i).isEmpty())
                card.organizationUnits << units.at(i);
        }
    } else if (name == QLatin1String("TITLE")) {
        card.title = unescape(line.value);
    } else if (name == QLatin1String("ROLE")) {
        card.role = unescape(line.value);
    } else if (name == QLatin1String("NOTE")) {
        card.note = unescape(line.value);
    } else if (name == QLatin1String("BDAY")) {
        card.birthday = unescape(line.value).trimmed();
    } else if (name == QLatin1String("ANNIVERSARY") || name == QLatin1String("X-ANNIVERSARY")) {
        card.anniversary = unescape(line.value).trimmed();
    } else if (name == QLatin1String("URL") || name == QLatin1String("IMPP") ||
               name == QLatin1String("RELATED") || name == QLatin1String("X-ABRELATEDNAMES")) {
        // The three lists take the same shape of entry, so only the target differs; a name that is
        // neither URL nor IMPP goes to the related people. Labels are filled in by
        // applyGroupLabels() once the whole card is read.
        const QString value = unescape(line.value).trimmed();
        QList<ContactCard::Value> &list = name == QLatin1String("URL")    ? card.urls
                                          : name == QLatin1String("IMPP") ? card.impps
                                                                          : card.related;
        if (!value.isEmpty())
            list.append({value, typesOf(line), prefOf(line), line.group, {}});
    } else if (name == QLatin1String("PHOTO")) {
        applyPhoto(card, line);
    } else if (name == QLatin1String("KIND") || name == QLatin1String("X-ADDRESSBOOKSERVER-KIND")) {
        card.kind = unescape(line.value).trimmed().toLower();
    } else if (name == QLatin1String("EMAIL")) {
        const QString address = unescape(line.value).trimmed();
        if (!address.isEmpty())
            card.emails.append({address, typesOf(line), prefOf(line), line.group, {}});
    } else if (name == QLatin1String("TEL")) {
        card.phones.append(
            {unescape(line.value).trimmed(), typesOf(line), prefOf(line), line.group, {}});
    } else if (name == QLatin1String("ADR")) {
        // The seven parts of an address are taken by position, so the order of the fields in
        // ContactCard::Address must match this list.
        const QStringList a = components(line.value, 7);
        card.addresses.append({typesOf(line),
                               line.group,
                               {},
                               a.at(0),
                               a.at(1),
                               a.at(2),
                               a.at(3),
                               a.at(4),
                               a.at(5),
                               a.at(6)});
    }
}

const QStringList CardFilters{QStringLiteral("*.vcf"), QStringLiteral("*.VCF")};

// The folder and its direct sub-folders, hidden ones left out (QDir lists none without
// QDir::Hidden).
QList<QFileInfo> cardFolders(const QString &folder) {
    // The folder itself comes first, so cards lying directly in it are found as well. Deeper
    // levels are not searched.
    QList<QFileInfo> folders{QFileInfo(folder)};
    folders += QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return folders;
}

QList<QFileInfo> cardFiles(const QList<QFileInfo> &folders) {
    QList<QFileInfo> files;
    for (const QFileInfo &dir : folders)
        files += QDir(dir.absoluteFilePath())
                     .entryInfoList(CardFilters, QDir::Files | QDir::Readable, QDir::Name);
    return files;
}

}  // namespace

// Collects lines into `current` from BEGIN to END. A card joins the result only at its own END, so
// one cut off at the end of the data is left out, and lines outside a card are skipped.
QList<ContactCard> parseVCards(const QByteArray &data) {
    QList<ContactCard> cards;
    std::optional<ContactCard> current;
    QHash<QString, QString> labels;  // group (lower case) to its X-ABLabel
    int nested = 0;                  // depth of a card inside the current one
    const auto isVCard = [](const ContentLine &line) {
        return line.value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0;
    };
    for (const QString &raw : unfoldedLines(data)) {
        const auto line = parseLine(raw);
        if (!line)
            continue;
        const bool begin = line->name == QLatin1String("BEGIN") && isVCard(*line);
        const bool end = line->name == QLatin1String("END") && isVCard(*line);
        // While nested, lines only move the depth: with BEGIN, BEGIN, END, END it goes 1, then 0,
        // and the second END closes the outer card. Without this the inner card's name and
        // addresses would overwrite the outer one's.
        if (current && nested > 0) {
            // An AGENT's own card: its END ends nothing of ours.
            nested += begin ? 1 : end ? -1 : 0;
        } else if (begin) {
            if (current)
                nested = 1;
            else {
                current = ContactCard();
                // Group names such as "item1" start again in each card, so labels must not carry
                // over.
                labels.clear();
            }
        } else if (end && current) {
            applyGroupLabels(*current, labels);
            cards << *current;
            current.reset();
        } else if (current) {
            // The name is compared in upper case because parseLine() has raised it. A label is
            // kept aside rather than applied, as its property may still follow.
            if (line->name == QLatin1String("X-ABLABEL") && !line->group.isEmpty())
                labels.insert(line->group.toLower(), unwrappedLabel(unescape(line->value)));
            else
                applyLine(*current, *line);
        }
    }
    return cards;
}

// Picks the address with the smallest preference above 0, the earlier one on a tie, and without
// any preference the first listed. Preferences 0, 2 and 1 choose the third; a card without
// addresses gives an empty string.
QString primaryEmail(const ContactCard &card) {
    const ContactCard::Value *best = nullptr;
    for (const ContactCard::Value &email : card.emails) {
        if (email.pref > 0 && (!best || email.pref < best->pref))
            best = &email;
    }
    if (best)
        return best->value;
    return card.emails.isEmpty() ? QString() : card.emails.first().value;
}

// Makes the id under which a card is indexed. An id that already has the suffix comes back
// unchanged, so lookups take a UID or a finished id alike; a blank UID gives an empty id.
QString personIdFor(const QString &uid) {
    static const QString suffix = QStringLiteral(":ABPerson");
    if (uid.endsWith(suffix))
        return uid;
    const QString trimmed = uid.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString id;
    id.reserve(trimmed.size() + suffix.size());
    // "%" is escaped along with "|" and the control characters, to keep different UIDs apart:
    // "a|b" becomes "a%7Cb", while a UID that reads "a%7Cb" becomes "a%257Cb". The characters
    // escaped all lie below 0x100, so two hex digits are enough.
    for (const QChar c : trimmed) {
        if (c == QLatin1Char('%') || c == QLatin1Char('|') || c.unicode() < 0x20 ||
            c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            id += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            id += c;
    }
    return id + suffix;
}

// Gives "Firm • Given Family" when both are known, and the organization alone when both name parts
// are empty.
QString personDisplayText(const ContactCard &card) {
    const QString names = card.givenName + QLatin1Char(' ') + card.familyName;
    if (card.organization.isEmpty())
        return names;
    if (card.givenName.isEmpty() && card.familyName.isEmpty())
        return card.organization;
    return card.organization + QStringLiteral(" \u2022 ") + names;
}

// The index holds positions in `cards`, and the pointer returned points into that list: it is
// valid only as long as the caller holds the snapshot.
const ContactCard *AddressBook::Snapshot::find(const QString &uid) const {
    const auto it = byPersonId.constFind(personIdFor(uid));
    return it == byPersonId.constEnd() ? nullptr : &cards.at(*it);
}

AddressBook::AddressBook() = default;

// Pins the book to one folder; a book made without one asks contactsFolder() at each opening and
// so follows a changed setting.
AddressBook::AddressBook(const QString &folder) : m_fixedFolder(folder) {}

AddressBook &AddressBook::shared() {
    static AddressBook book;
    return book;
}

// The environment variable goes before the stored setting, and that before the user's data folder;
// an empty value counts as not set.
QString AddressBook::contactsFolder() {
    const QString fromEnv = qEnvironmentVariable("PACTILO_CONTACTS_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    PrefsStore prefs;
    prefs.load();
    const QString fromSetting =
        prefs.stringValue(QStringLiteral("ContactsFolder")).value_or(QString());
    if (!fromSetting.isEmpty())
        return fromSetting;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/contacts");
}

// Opens the book first, so that the answer is the folder in use now. The mutex is already held,
// hence openLocked() and not open().
QString AddressBook::folder() {
    QMutexLocker lock(&m_mutex);
    openLocked();
    return m_folder;
}

// Forgets the folder times, so the next opening lists the folders again. The parsed files stay in
// m_files, and those whose time and size are unchanged are not parsed anew.
void AddressBook::reload() {
    QMutexLocker lock(&m_mutex);
    m_folderTimes.clear();
    m_lastFullCheck.invalidate();
}

// The lock covers only the check. The snapshot returned is never altered afterwards, only
// replaced, so callers read it without the lock.
AddressBook::Opened AddressBook::open() {
    QMutexLocker lock(&m_mutex);
    return openLocked();
}

AddressBook::Opened AddressBook::openLocked() {
    const QString folder = m_fixedFolder ? *m_fixedFolder : contactsFolder();
    // On the first call or after a change of folder nothing remembered applies. The empty snapshot
    // also makes sure that m_snapshot is never null below.
    if (folder != m_folder || !m_snapshot) {
        m_folder = folder;
        m_folderTimes.clear();
        m_files.clear();
        m_lastFullCheck.invalidate();
        m_snapshot = std::make_shared<const Snapshot>();
    }
    const QFileInfo top(folder);
    // A missing folder is an empty book, not a refusal. The snapshot is replaced only if it held
    // something, so repeated calls keep returning the same one.
    if (!top.exists()) {
        m_refused = false;
        if (!m_files.isEmpty() || !m_snapshot->cards.isEmpty()) {
            m_files.clear();
            m_folderTimes.clear();
            m_snapshot = std::make_shared<const Snapshot>();
        }
        return {m_snapshot, false};
    }
    // A folder must be readable to be listed and executable to reach the files in it. The caller
    // gets an empty book marked as refused, while m_snapshot and m_files stay for when access
    // returns.
    m_refused = top.isDir() && (!top.isReadable() || !top.isExecutable());
    if (m_refused)
        return {std::make_shared<const Snapshot>(), true};

    // An unchanged top folder has the same sub-folders: stat those instead of listing it.
    const QString topPath = top.absoluteFilePath();
    // A folder not yet remembered yields an invalid time, which differs from a real one, so the
    // first pass takes the listing branch.
    const bool topUnchanged = m_folderTimes.value(topPath) == top.lastModified();
    QList<QFileInfo> folders;
    if (topUnchanged) {
        for (auto it = m_folderTimes.cbegin(); it != m_folderTimes.cend(); ++it)
            folders << QFileInfo(it.key());
    } else {
        folders = cardFolders(folder);
    }
    QHash<QString, QDateTime> times;
    for (const QFileInfo &dir : std::as_const(folders))
        times.insert(dir.absoluteFilePath(), dir.lastModified());
    // File times are coarse: a folder changed in the second of the last listing may have
    // changed again unseen, so it is listed anew until its time is older than that.
    const bool recent = m_lastFullCheck.isValid() && m_lastFullCheck.elapsed() < 1000;
    // Each folder must have changed more than a second before the last listing. Changed at 10.2 s
    // and listed at 10.9 s is too close and is listed again; a listing at 11.5 s settles it.
    bool settled = true;
    for (const QDateTime &time : std::as_const(times))
        settled = settled && time.msecsTo(m_lastListing) > 1000;
    // A card edited in place does not change its folder's time, so this shortcut holds for a
    // second at most. After that the files themselves are checked, and such an edit is seen at the
    // next opening.
    if (recent && settled && times == m_folderTimes)
        return {m_snapshot, false};

    // The folders so far came from the remembered times; a full check lists them afresh, in case a
    // new sub-folder hides behind an equal time.
    if (topUnchanged)
        folders = cardFolders(folder);
    // Times are noted before the files are listed and read, so a change made meanwhile shows up as
    // a difference next time.
    m_folderTimes.clear();
    for (const QFileInfo &dir : std::as_const(folders))
        m_folderTimes.insert(dir.absoluteFilePath(), dir.lastModified());
    m_lastFullCheck.start();
    m_lastListing = QDateTime::currentDateTime();
    // Built anew from what is there now, so that deleted files drop out by themselves.
    QHash<QString, FileEntry> files;
    bool changed = false;
    for (const QFileInfo &fi : cardFiles(folders)) {
        const QString path = fi.absoluteFilePath();
        const auto old = m_files.constFind(path);
        if (old != m_files.constEnd() && old->modified == fi.lastModified() &&
            old->size == fi.size()) {
            files.insert(path, *old);
            continue;
        }
        changed = true;
        // The entry is stored even when reading fails, with no cards in it, so a bad file is not
        // tried again until its time or size changes.
        FileEntry entry{fi.lastModified(), fi.size(), {}};
        // A device, FIFO or socket in the folder is passed over like an unreadable file.
        if (const FileBytes read = readRegularFile(path, MaxCardFileSize); read.ok()) {
            entry.cards = parseVCards(read.bytes);
            // Only the id is made from the file name; card.uid stays empty. Three such cards in
            // "team.vcf" get ids from "team", "team-2" and "team-3", and renaming the file changes
            // them.
            int withoutUid = 0;
            for (ContactCard &card : entry.cards) {
                card.filePath = path;
                // The second card without UID in a file is "name-2", and so on.
                QString key = card.uid;
                if (key.isEmpty()) {
                    ++withoutUid;
                    key = fi.completeBaseName();
                    if (withoutUid >= 2)
                        key += QLatin1Char('-') + QString::number(withoutUid);
                }
                card.personId = personIdFor(key);
            }
        }
        files.insert(path, std::move(entry));
    }
    // With nothing changed, each file found was already in m_files, so equal counts mean the same
    // set; a smaller count means that files were deleted.
    if (!changed && files.size() == m_files.size())
        return {m_snapshot, false};
    m_files = std::move(files);

    auto snapshot = std::make_shared<Snapshot>();
    QStringList paths = m_files.keys();
    // A hash has no fixed order of keys. Sorting keeps the order of the cards, and which of two
    // cards with the same id is found, the same from run to run.
    paths.sort();
    for (const QString &path : paths) {
        for (const ContactCard &card : m_files.value(path).cards) {
            // The first card with an id keeps it.
            if (!snapshot->byPersonId.contains(card.personId))
                snapshot->byPersonId.insert(card.personId, snapshot->cards.size());
            // Cards with an id already taken still appear in the full list; only find() passes
            // them over. The position noted above is the size before this card is added.
            snapshot->cards << card;
        }
    }
    m_snapshot = std::move(snapshot);
    return {m_snapshot, false};
}

// Returns a copy, because the pointer from find() would not outlive the snapshot held here. No
// match and an empty UID both give nullopt.
std::optional<ContactCard> AddressBook::cardByUid(const QString &uid) {
    if (uid.isEmpty())
        return std::nullopt;
    const Opened opened = open();
    if (const ContactCard *card = opened.book->find(uid))
        return *card;
    return std::nullopt;
}

QList<ContactCard> AddressBook::cards() {
    return open().book->cards;
}

QString AddressBook::ownerCardUid() {
    // Every partner mail asks for the owner: the preferences file is parsed again only when
    // it changed since the last look.
    struct Seen {
        FileStamp stamp;
        QString uid;
    };
    static Seen seen;
    static QMutex seenLock;
    // Held over the comparison and the update, since the remembered value is shared by all callers
    // and threads.
    QMutexLocker guard(&seenLock);
    // Taken before the file is parsed and stored with the result, so the UID is never paired with
    // a stamp newer than what was read.
    const FileStamp stamp = FileStamp::of(PrefsStore::defaultPath());
    if (stamp != seen.stamp) {
        PrefsStore prefs(stamp.path);
        prefs.load();
        seen = {stamp, prefs.stringValue(QStringLiteral("OwnerCardUID")).value_or(QString())};
    }
    return seen.uid;
}

// The setting names only a UID, so the card comes from this book's current snapshot; nullopt means
// that no owner is set or that the card is not in the folder.
std::optional<ContactCard> AddressBook::ownerCard() {
    const QString uid = ownerCardUid();
    if (uid.isEmpty())
        return std::nullopt;
    return cardByUid(uid);
}

}  // namespace platform
