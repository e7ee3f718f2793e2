/*
 * Moves partner records between the object and table vpartner. A new partner takes two steps: Add
 * inserts a row and returns its id, and the caller then loads that row with GetVPartner or sets
 * VpartnerID itself before Save. Save always writes all the text fields, so a record that was not
 * loaded first overwrites the stored ones with its empty texts.
 */
#include "core/VPartner.h"

#include "core/Dialogs.h"
#include "core/Module1.h"
#include "core/Paths.h"
#include "texts/Texts.h"

qint64 VPartner::Add() {
    platform::Database &db = Module1::db();
    db.execute(QStringLiteral("INSERT INTO vpartner (vpartner_name) VALUES (?)"),
               {LanguageModule::langNewVPartner()});
    if (db.errorCode() > 0) {
        Dialogs::showMessage(QStringLiteral("Error: ") + db.errorMessage());
        return 0;
    }
    return db.lastInsertRowId();
}

bool VPartner::Save() {
    platform::Database &db = Module1::db();
    // Values are bound by position and must follow the column list, where berater_email comes
    // before the telephone columns, unlike the order of the class's fields. The id comes last, for
    // the WHERE.
    db.execute(QStringLiteral("UPDATE vpartner SET vpartner_name = ?, vstrasse = ?, vplz = ?, "
                              "vort = ?, vland = ?, vtelefon = ?, vfax = ?, vmail = ?, vurl = ?, "
                              "berater = ?, berater_email = ?, berater_telefon = ?, "
                              "berater_telefax = ?, berater_mobiltelefon = ?, notes = ? "
                              "WHERE vpartner_id = ?"),
               {Name, Strasse, PLZ, Ort, Land, Telefon, Fax, Mail, URL, Berater, BeraterEmail,
                BeraterTelefon, BeraterTelefax, BeraterMobiltelefon, Notes, VpartnerID});
    // Checked before the commit, so a failed update leaves without committing.
    if (db.errorCode() > 0) {
        Dialogs::showMessage(QStringLiteral("Error: ") + db.errorMessage());
        return false;
    }
    db.commit();
    return true;
}

void VPartner::GetVPartner(qint64 id) {
    if (!Module1::CheckConnection())
        return;
    platform::Statement st =
        Module1::db().prepare(QStringLiteral("SELECT * FROM vpartner WHERE vpartner_id = ?"));
    st.bind(1, id);
    // Returns before the first assignment, so the record never mixes two rows.
    if (!st.step())
        return;

    VpartnerID = id;
    // Columns are read by name, so their order in the table does not matter to SELECT *.
    Name = st.text(QStringLiteral("vpartner_name"));
    Strasse = st.text(QStringLiteral("vstrasse"));
    PLZ = st.text(QStringLiteral("vplz"));
    Ort = st.text(QStringLiteral("vort"));
    Land = st.text(QStringLiteral("vland"));
    Telefon = st.text(QStringLiteral("vtelefon"));
    Fax = st.text(QStringLiteral("vfax"));
    Mail = st.text(QStringLiteral("vmail"));
    URL = st.text(QStringLiteral("vurl"));
    Berater = st.text(QStringLiteral("berater"));
    BeraterTelefon = st.text(QStringLiteral("berater_telefon"));
    BeraterMobiltelefon = st.text(QStringLiteral("berater_mobiltelefon"));
    BeraterTelefax = st.text(QStringLiteral("berater_telefax"));
    BeraterEmail = st.text(QStringLiteral("berater_email"));
    Notes = st.text(QStringLiteral("notes"));
}
