/*
 * Inserts, updates and deletes rows of table preise through the handle from Module1::db(). Each
 * operation runs one statement with bound values and then reads the error code from the same
 * handle, so no other statement may run between the two. Save and Delete find their row by serial,
 * which a successful Add sets.
 */
#include "core/PreisHistorie.h"

#include "core/Dialogs.h"
#include "core/Failure.h"
#include "core/Module1.h"

namespace {

void requireDate(const QDateTime &date) {
    if (!date.isValid())
        throw PactiloError(QStringLiteral("The price entry has no date"));
}

// Zero and negative codes count as success; a positive one is shown with the handle's message.
bool reportFailure(platform::Database &db, const char *prefix) {
    if (db.errorCode() <= 0)
        return false;
    Dialogs::showMessage(QString::fromUtf8(prefix) + db.errorMessage());
    return true;
}

// SQL date-time text of the local time the date holds.
QString dateText(const QDateTime &date) {
    // A date held in UTC is stored as local wall-clock time: 23:30 UTC becomes 00:30 of the next
    // day at UTC+1.
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

bool PreisHistorie::Add() {
    requireDate(datum);
    platform::Database &db = Module1::db();
    db.execute(QStringLiteral("INSERT INTO preise (vertrag_id, preis, datum) VALUES (?, ?, ?)"),
               {vertrag_id, preis, dateText(datum)});
    if (reportFailure(db, "Error on database add record: ")) {
        // Drops the serial of an earlier row, so a later Save or Delete cannot touch that row by
        // mistake.
        serial = 0;
        return false;
    }
    serial = db.lastInsertRowId();
    return true;
}

bool PreisHistorie::Save() {
    platform::Database &db = Module1::db();
    // An entry read without a valid date keeps the stored text until a date is given.
    if (datum.isValid())
        db.execute(QStringLiteral("UPDATE preise SET vertrag_id = ?, preis = ?, datum = ? "
                                  "WHERE serial = ?"),
                   {vertrag_id, preis, dateText(datum), serial});
    else
        db.execute(QStringLiteral("UPDATE preise SET vertrag_id = ?, preis = ? WHERE serial = ?"),
                   {vertrag_id, preis, serial});
    return !reportFailure(db, "Error on database save record: ");
}

bool PreisHistorie::Delete() {
    platform::Database &db = Module1::db();
    db.execute(QStringLiteral("DELETE FROM preise WHERE serial = ?"), {serial});
    return !reportFailure(db, "Error on database delete record: ");
}
