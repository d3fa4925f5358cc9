/*
 * Reads disk attributes from a sysfs tree and turns them into one text that identifies the
 * computer. The constructor goes through the block devices in name order and hands the fixed disks
 * to ReadDisk, which fills the public fields. IdentityText only joins those fields. An attribute
 * file that is missing reads as empty text, which is how one source gives way to the next.
 */
#include "disk_info.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxDisks = 4;

std::string Trimmed(std::string text)
{
    // Control characters count as blank too, which removes the newline that ends sysfs values. The
    // unsigned cast keeps bytes from 0x80 up from being taken for blanks.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    text.erase(std::find_if(text.rbegin(), text.rend(), [&](char c) { return !blank(c); }).base(), text.end());
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    return text;
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ReadText(const fs::path& path)
{
    return Trimmed(ReadBytes(path));
}

// The unit serial number page of a SCSI or SATA disk: a 4-byte header with
// the length in bytes 2 and 3, then the serial number.
std::string SerialFromVpdPage(const fs::path& path)
{
    const std::string page = ReadBytes(path);
    // Byte 1 holds the page code; anything but 0x80 is not the serial number page.
    if (page.size() < 4 || static_cast<unsigned char>(page[1]) != 0x80)
        return std::string();
    const size_t length = static_cast<size_t>(static_cast<unsigned char>(page[2]) << 8 | static_cast<unsigned char>(page[3]));
    // Length bytes 0x00 0x14 ask for 20 characters. substr stops at the end of the data, so a
    // length that is too large does no harm.
    std::string serial = page.substr(4, length);
    serial.erase(std::find(serial.begin(), serial.end(), '\0'), serial.end());
    return Trimmed(serial);
}

std::string FirstNonEmpty(std::initializer_list<std::string> texts)
{
    for (const std::string& text : texts)
        if (!text.empty())
            return text;
    return std::string();
}

} // namespace

CDiskInfo::CDiskInfo(const std::string& sysRoot)
{
    std::error_code error;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(sysRoot) / "block", error))
        names.push_back(entry.path().filename().string());
    // The directory's own order is unspecified; sorting keeps the choice of disk the same from run
    // to run.
    std::sort(names.begin(), names.end());
    size_t disks = 0;
    for (const std::string& name : names) {
        const fs::path folder = fs::path(sysRoot) / "block" / name;
        // Loop, RAM, mapper and RAID devices have no device of their own;
        // optical drives and removable media are no fixed disks, and would
        // change the identity as they come and go.
        if (!fs::exists(folder / "device", error) || name.rfind("sr", 0) == 0 ||
            ReadText(folder / "removable") == "1")
            continue;
        if (ReadDisk(folder.string()))
            answered = true;
        // Disks that did not answer count as well, so with sda to sde present sde is never read.
        // Devices skipped above do not count.
        if (++disks == kMaxDisks)
            break;
    }
}

bool CDiskInfo::ReadDisk(const std::string& folderName)
{
    const fs::path folder(folderName);
    const fs::path device = folder / "device";
    const std::string diskSerial = FirstNonEmpty({ReadText(device / "serial"), ReadText(folder / "serial"),
                                                  SerialFromVpdPage(device / "vpd_pg80"), ReadText(device / "wwid")});
    const std::string diskModel = ReadText(device / "model");
    // Leaves before any field is touched, so a silent disk keeps the values of an earlier one.
    if (diskSerial.empty() && diskModel.empty())
        return false;
    serial = diskSerial;
    model = diskModel;
    firmware = FirstNonEmpty({ReadText(device / "firmware_rev"), ReadText(device / "rev")});
    const std::string sectors = ReadText(folder / "size");
    // sysfs counts size in 512-byte sectors whatever the disk's block size: 2048 gives "1048576".
    capacity = sectors.empty() ? std::string() : std::to_string(std::strtoull(sectors.c_str(), nullptr, 10) * 512);
    return true;
}

std::string CDiskInfo::IdentityText() const
{
    if (!answered)
        return std::string();
    return serial.empty() ? model + serial + firmware + capacity : serial;
}
