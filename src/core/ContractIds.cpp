#include "core/ContractIds.h"

namespace Module1 {

qint64 NextContractId() { return 0; }
void LoadContractIdFloor() {}

}  // namespace Module1
