// The machine id: the CRC-32 of the disk identity, or of the network
// adapter's address when there is none, cached in the machine-id file.
#include "global_data.h"

#include "crc32.h"
#include "machine_id_file.h"
#include "paths.h"

void CGlobalData::LoadMachineId()
{
    std::string bytes;
    if (ReadFileBytes(NativePath(AppPath + kMachineIdFileName), bytes)) {
        const std::optional<MachineIdFile> file = ParseMachineIdFile(bytes);
        if (file && IsMachineIdFileCurrent(*file, Now()) && file->machineId != 0) {
            MachineId = file->machineId;
            DiskChecksum = file->diskChecksum;
            return;
        }
    }
    MachineId = WriteMachineIdFile();
}

DWORD CGlobalData::WriteMachineIdFile()
{
    const std::string disk = m_machineIdSources.diskIdentity ? m_machineIdSources.diskIdentity() : std::string();
    DiskChecksum = disk.empty() ? 0 : Crc32(disk.data(), disk.size());
    DWORD machineId = DiskChecksum;
    if (machineId == 0) {
        const std::string mac = m_machineIdSources.macAddress ? m_machineIdSources.macAddress() : std::string();
        machineId = Crc32(mac.data(), mac.size());
    }
    const MachineIdFile file = {machineId, DiskChecksum, static_cast<DWORD>(Now())};
    WriteFileAtomic(NativePath(AppPath + kMachineIdFileName), FormatMachineIdFile(file));
    return machineId;
}
