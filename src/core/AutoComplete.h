#pragma once

#include <QStringList>

namespace Module1 {

// The columns whose stored values the completing fields offer (table vpartner, except
// vbezeichnung of vertrag).
enum class AutoCompleteColumn {
    vstrasse,
    vplz,
    vort,
    vland,
    vtelefon,
    vfax,
    vmail,
    vurl,
    berater,
    berater_telefon,
    berater_telefax,
    berater_mobiltelefon,
    berater_email,
    vbezeichnung,
};

// The distinct values of the column in the database's order of that column, NULL as "".
// ok is false when the connection check or the statement failed; the caller then keeps its
// words.
QStringList AutoCompleteWords(AutoCompleteColumn column, bool *ok);

}  // namespace Module1
