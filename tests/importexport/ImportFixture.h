#pragma once

#include <QStringList>

#include "core/ContractIds.h"
#include "support/TestSupport.h"

namespace importfixture {

// A fresh database without contracts or partners and with one category, 'Insurance' (id 3), as
// the import windows' tests start from.
inline bool freshDatabase() {
    if (!testsupport::freshDatabase(
            {QStringLiteral("DELETE FROM vertrag"), QStringLiteral("DELETE FROM kategorie"),
             QStringLiteral("DELETE FROM vpartner"),
             QStringLiteral("INSERT INTO kategorie (kat_id, kat_name) VALUES (3, 'Insurance')")}))
        return false;
    Module1::LoadContractIdFloor();
    return true;
}

}  // namespace importfixture
