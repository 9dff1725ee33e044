#include "MachineId.h"

#include <rpc.h>

std::string GetMachineId() {
    UUID uuid = {};
    const bool ok = UuidCreateSequential(&uuid) == RPC_S_OK;
    // The node is the last six bytes of the fourth part.
    return FormatMachineId(ok, uuid.Data4 + 2);
}
