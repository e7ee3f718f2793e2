#pragma once

#include <QtGlobal>

namespace Module1 {

// The id for a new contract: 1 + the largest of every vertrag.vID, preise.vertrag_id and
// numeric attachment folder name, and of every id issued in this run. Ids are never reused.
qint64 NextContractId();
// Has those maxima read anew from the database and the data folder (at start-up and after a
// restore). They are read once, when the next id is issued, so the start itself lists nothing.
void LoadContractIdFloor();

}  // namespace Module1
