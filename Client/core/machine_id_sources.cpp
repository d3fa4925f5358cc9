/*
 * Supplies the real readers as lambdas, so no hardware is read until one is called.
 */
#include "machine_id_sources.h"

#include "disk_info.h"
#include "mac_address.h"

MachineIdSources SystemMachineIdSources()
{
    return {[] { return CDiskInfo().IdentityText(); }, [] { return GetMacAddress(); }};
}
