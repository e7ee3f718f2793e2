#include "platform/addressbook/AddressBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

#include "platform/PrefsStore.h"

namespace platform {

namespace {

struct ContentLine {
    QString name;                                   // upper case, group prefix removed
    QList<std::pair<QString, QStringList>> params;  // name upper case, values as written
    QString value;                                  // still escaped
};

QStringList unfoldedLines(const QByteArray &data) {
    QString text = QString::fromUtf8(data);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const bool continuation =
            !raw.isEmpty() && (raw.at(0) == QLatin1Char(' ') || raw.at(0) == QLatin1Char('\t'));
        if (continuation && !lines.isEmpty())
            lines.last() += raw.mid(1);
        else if (!raw.isEmpty())
            lines << raw;
    }
    return lines;
}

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
    const QStringList parts = line.left(colon).split(QLatin1Char(';'));
    QString name = parts.first();
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0)
        name = name.mid(dot + 1);
    out.name = name.trimmed().toUpper();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &param = parts.at(i);
        const qsizetype eq = param.indexOf(QLatin1Char('='));
        QString pname = eq < 0 ? QStringLiteral("TYPE") : param.left(eq).trimmed().toUpper();
        QString pvalue = eq < 0 ? param : param.mid(eq + 1);
        pvalue.remove(QLatin1Char('"'));
        out.params.append({pname, pvalue.split(QLatin1Char(','), Qt::SkipEmptyParts)});
    }
    return out;
}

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
            ++i;
        }
    }
    while (out.size() < atLeast)
        out << QString();
    return out;
}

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
        card.organization = components(line.value, 1).at(0);
    } else if (name == QLatin1String("KIND") || name == QLatin1String("X-ADDRESSBOOKSERVER-KIND")) {
        card.kind = unescape(line.value).trimmed().toLower();
    } else if (name == QLatin1String("EMAIL")) {
        card.emails.append({unescape(line.value).trimmed(), typesOf(line)});
    } else if (name == QLatin1String("TEL")) {
        card.phones.append({unescape(line.value).trimmed(), typesOf(line)});
    } else if (name == QLatin1String("ADR")) {
        const QStringList a = components(line.value, 7);
        card.addresses.append(
            {typesOf(line), a.at(0), a.at(1), a.at(2), a.at(3), a.at(4), a.at(5), a.at(6)});
    }
}

QStringList cardFiles(const QString &folder) {
    const QStringList filters{QStringLiteral("*.vcf"), QStringLiteral("*.VCF")};
    QStringList files;
    QDir dir(folder);
    for (const QFileInfo &fi : dir.entryInfoList(filters, QDir::Files | QDir::Readable, QDir::Name))
        files << fi.absoluteFilePath();
    for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QFileInfo &fi :
             QDir(sub.absoluteFilePath())
                 .entryInfoList(filters, QDir::Files | QDir::Readable, QDir::Name))
            files << fi.absoluteFilePath();
    }
    return files;
}

}  // namespace

QList<ContactCard> parseVCards(const QByteArray &data) {
    QList<ContactCard> cards;
    std::optional<ContactCard> current;
    for (const QString &raw : unfoldedLines(data)) {
        const auto line = parseLine(raw);
        if (!line)
            continue;
        if (line->name == QLatin1String("BEGIN") &&
            line->value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            current = ContactCard();
        } else if (line->name == QLatin1String("END") && current) {
            cards << *current;
            current.reset();
        } else if (current) {
            applyLine(*current, *line);
        }
    }
    return cards;
}

AddressBook::AddressBook() = default;

AddressBook::AddressBook(const QString &folder) : m_fixedFolder(folder) {}

AddressBook &AddressBook::shared() {
    static AddressBook book;
    return book;
}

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

QString AddressBook::folder() {
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    return m_folder;
}

void AddressBook::reload() {
    QMutexLocker lock(&m_mutex);
    m_loaded = false;
}

void AddressBook::ensureLoaded() {
    if (m_loaded)
        return;
    m_loaded = true;
    m_folder = m_fixedFolder ? *m_fixedFolder : contactsFolder();
    m_cards.clear();
    m_byUid.clear();
    for (const QString &path : cardFiles(m_folder)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (ContactCard &card : parseVCards(file.readAll())) {
            card.filePath = path;
            // The first card with a UID keeps it.
            if (!card.uid.isEmpty() && !m_byUid.contains(card.uid))
                m_byUid.insert(card.uid, m_cards.size());
            m_cards << std::move(card);
        }
    }
}

std::optional<ContactCard> AddressBook::cardByUid(const QString &uid) {
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    const auto it = m_byUid.constFind(uid);
    if (it == m_byUid.constEnd())
        return std::nullopt;
    return m_cards.at(*it);
}

QList<ContactCard> AddressBook::cards() {
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    return m_cards;
}

std::optional<ContactCard> AddressBook::ownerCard() {
    PrefsStore prefs;
    prefs.load();
    const QString uid = prefs.stringValue(QStringLiteral("OwnerCardUID")).value_or(QString());
    if (uid.isEmpty())
        return std::nullopt;
    return cardByUid(uid);
}

}  // namespace platform
