/*
 * Turns typed contract data into values and rows of table vertrag, and copies attachments into a
 * folder named after the contract's id. insertNewContract sends typed amounts through parseAmount
 * and amountText, so the user's locale affects reading but not storing. copyIntoContractFolder
 * relies on copyFileOrFolder, which checks the paths before copyInto walks the tree. Copying
 * leaves files already at the destination as they are.
 */
#include "core/ContractEditing.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <limits>

#include "core/ContractIds.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "platform/Blowfish.h"
#include "platform/Database.h"
#include "platform/FileNames.h"
#include "platform/RegularFile.h"
#include "texts/TextFunctions.h"

namespace ContractEditing {

namespace {

// By the system's calls, as the attachments are listed: a name that is not UTF-8 is reached by
// its own bytes.
bool copyInto(const QString &source, const QString &destinationFolder, QString &reason) {
    if (destinationFolder.isEmpty())
        return false;
    const platform::PathStatus item = platform::pathStatus(source);
    // A link to a folder is never followed: it could lead above the source or round in a circle.
    if (item.link && item.folder)
        return true;
    // The item keeps its last name: "/a/b.pdf" copied into "/c" becomes "/c/b.pdf".
    const QString target = QDir(destinationFolder).filePath(QFileInfo(source).fileName());
    if (!item.folder) {
        if (!item.exists) {
            reason = platform::systemErrorText(ENOENT);
            return false;
        }
        if (platform::pathStatus(target).exists)
            return true;  // a file already there stays
        // Only a regular file's bytes are copied: a device or FIFO would never end or never
        // start.
        QString why;
        const platform::FileRead copied = platform::copyRegularFile(source, target, &why);
        if (copied == platform::FileRead::Read)
            return true;
        // The first failure's reason is kept; later ones in the same tree do not replace it.
        if (reason.isEmpty())
            reason = Texts::unreadFileReason(copied, why);
        return false;
    }
    // A folder already there is used as it is, so the source's entries are merged into it.
    if (!platform::pathStatus(target).folder &&
        ::mkdir(platform::encodeFileName(target).constData(), 0777) != 0) {
        if (reason.isEmpty())
            reason = platform::systemErrorText(errno);
        return false;
    }
    // The call stands before "&& whole" on purpose: the remaining entries are still copied after
    // one has failed. With the operands swapped, the first failure would skip the rest.
    bool whole = true;
    for (const QString &entry : platform::folderEntries(source))
        whole = copyInto(source + QLatin1Char('/') + entry, target, reason) && whole;
    return whole;
}

}  // namespace

// Text that is no number in the given locale, empty text included, counts as 0. Under a German
// locale "12,50" gives 12.5.
double parseAmount(const QString &text, const QLocale &locale) {
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

// Reads an optional sign and the digits after leading blanks and stops at anything else: " -12.7"
// gives -12, "abc" gives 0.
qint64 leadingNumber(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // Only the whole part counts: what follows a "." is dropped anyway.
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
         ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Tests before multiplying, so the sum cannot overflow. With value 922337203685477580 a
        // digit 7 still fits, while an 8 gives the limit, where the value stays for all further
        // digits. Negating the limit is also within range.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return negative ? -value : value;
}

QString amountText(double value) {
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString sqlDateText(const QDateTime &date) {
    if (!date.isValid())
        return QString();
    const QString text = date.date().toString(QStringLiteral("yyyy-MM-dd"));
    return text.size() == 10 ? text : QString();
}

// Returns the new id, or 0 when the insert was refused; the error is then to be read from db.
qint64 insertNewContract(platform::Database &db, const NewContractRow &row, const QLocale &locale) {
    const qint64 id = Module1::NextContractId();
    QString columns = QStringLiteral(
        "vID, vbezeichnung, vnummer, vpartner_id, vperson, kunden_nr, kategorie_id, beginn, "
        "laufzeit, laufzeit_units, auto_verlaengerung, beitrag, zahlungsweise, selbstbeteiligung, "
        "kuendigungsfrist, k_termin, kfrist_units, ende_vertrag, benutzer, kennwort, portal_url, "
        "bemerkung, isinactive, abuid");
    QVariantList values = {
        id,
        row.vbezeichnung,
        row.vnummer,
        row.vpartner_id,
        row.vperson,
        row.kunden_nr,
        row.kategorie_id,
        sqlDateText(row.beginn),
        row.laufzeit,
        row.laufzeit_units,
        qint64(row.auto_verlaengerung ? 1 : 0),
        amountText(parseAmount(row.beitrag, locale)),
        row.zahlungsweise,
        amountText(parseAmount(row.selbstbeteiligung, locale)),
        row.kuendigungsfrist,
        sqlDateText(row.k_termin),
        row.kfrist_units,
        sqlDateText(row.ende_vertrag),
        row.benutzer,
        platform::Blowfish::encrypt(Module1::PortalPasswordKey(), row.kennwort),
        row.portal_url,
        row.bemerkung,
        qint64(row.isinactive ? 1 : 0),
        row.abuid,
    };
    // An empty vtype leaves the column out, so the table's default applies instead of an empty
    // text.
    if (!row.vtype.isEmpty()) {
        columns += QStringLiteral(", vtype");
        values << row.vtype;
    }
    QString placeholders = QStringLiteral("?");
    for (qsizetype i = 1; i < values.size(); ++i)
        placeholders += QStringLiteral(", ?");
    if (!db.execute(
            QStringLiteral("INSERT INTO vertrag (%1) VALUES (%2)").arg(columns, placeholders),
            values))
        return 0;
    return id;
}

bool deleteContractRow(platform::Database &db, qint64 id) {
    if (!db.execute(QStringLiteral("DELETE FROM vertrag WHERE vID = ?"), {id}))
        return false;
    db.commit();
    // Asked after the commit, so a commit that failed also counts as a failure. An id without a
    // row is no error to SQL.
    return !db.hasError();
}

// Only forms the path, such as "17" below the root, and creates nothing.
QString contractFolderPath(qint64 id) {
    const QString root =
        Module1::AttachmentFolder.isEmpty() ? Module1::DataFolderPath() : Module1::AttachmentFolder;
    return QDir(root).filePath(QString::number(id));
}

bool deleteAnything(const QString &path) {
    // Success is judged by what is left, so a path that did not exist to begin with counts as
    // deleted.
    platform::removePath(path);
    return !platform::pathStatus(path).exists;
}

QString folderNotMade(const QString &folder) {
    // QDir says no more than that it failed; a second try tells why.
    if (::mkdir(platform::encodeFileName(folder).constData(), 0777) == 0) {
        ::rmdir(platform::encodeFileName(folder).constData());
        return platform::systemErrorText(EAGAIN);
    }
    return platform::systemErrorText(errno);
}

bool copyFileOrFolder(const QString &source, const QString &destinationFolder, QString *reason) {
    QString why;
    const platform::PathStatus item = platform::pathStatus(source);
    if (item.folder && !item.link) {
        // Never into itself or below: the copy would grow while it is walked.
        const QString from = platform::canonicalPath(source);
        const QFileInfo destination(destinationFolder);
        // canonicalFilePath resolves links but is empty for a path that does not exist, so a
        // missing destination is compared by its cleaned absolute path.
        const QString to = destination.exists()
                               ? destination.canonicalFilePath()
                               : QDir::cleanPath(destination.absoluteFilePath());
        // The added "/" keeps siblings apart: "/a/bc" begins with "/a/b" but is not below it.
        if (destinationFolder.isEmpty() || to == from || to.startsWith(from + QLatin1Char('/'))) {
            if (reason)
                *reason = platform::systemErrorText(EINVAL);
            return false;
        }
        // Made only for a folder source. For a single file the destination must already exist,
        // which copyIntoContractFolder sees to.
        if (!destination.exists() && !QDir().mkpath(destinationFolder)) {
            if (reason)
                *reason = folderNotMade(destinationFolder);
            return false;
        }
    }
    const bool copied = copyInto(source, destinationFolder, why);
    if (!copied && reason)
        *reason = why;
    return copied;
}

void copyIntoContractFolder(const QStringList &files, qint64 id) {
    const QString folder = contractFolderPath(id);
    for (const QString &file : files) {
        if (!platform::pathStatus(file).exists)
            continue;
        // Inside the loop, so a list with no existing file leaves no empty contract folder behind.
        QDir().mkpath(folder);
        // A name already present is skipped altogether, so a folder is not merged here as copyInto
        // would do.
        if (!platform::pathStatus(QDir(folder).filePath(QFileInfo(file).fileName())).exists)
            copyFileOrFolder(QFileInfo(file).absoluteFilePath(), folder);
    }
}

QString portalAddress(const QString &typed) {
    // A blank before the address would end up inside it, where no browser takes it.
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QString();
    // Lower case serves the comparison only; the address is returned with the capitals it was
    // typed with.
    if (text.left(7).toLower() == QLatin1String("http://") ||
        text.left(8).toLower() == QLatin1String("https://"))
        return text;
    return QStringLiteral("http://") + text;
}

}  // namespace ContractEditing
