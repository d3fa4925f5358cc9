/*
 * Checks how a client gets its machine id and keeps it. The id is the CRC-32 of the disk's
 * identity text or, without one, of the network adapter's address. It is stored in utility.dll
 * with a disk checksum, the time of writing and a digest, and reused for seven days. The MachineId
 * tests replace clock and sources through Client, while the disk and adapter tests read a made-up
 * sysfs tree inside a ProgramFolder.
 */
#include "crc32.h"
#include "disk_info.h"
#include "fake_sysfs.h"
#include "global_data.h"
#include "mac_address.h"
#include "machine_id_file.h"
#include "program_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

DWORD Crc(const std::string& text)
{
    return Crc32(text.data(), text.size());
}

// A client whose machine sources and clock the test controls.
struct Client {
    Client(long long now, std::string disk, std::string mac = "0a1b2c3d4e5f")
        : data(std::make_unique<CGlobalData>()), time(now), diskText(std::move(disk)), macText(std::move(mac))
    {
        // The callbacks keep a pointer to this Client and read its members at each call. A Client
        // must therefore stay where it was built and not be copied or moved.
        data->SetClock([this] { return time; });
        // The first source gives the disk text and counts its calls, which tells a test whether
        // the file answered or the machine was asked. The second gives the adapter address and is
        // not counted.
        data->SetMachineIdSources({[this] {
                                       ++identifications;
                                       return diskText;
                                   },
                                   [this] { return macText; }});
    }
    std::unique_ptr<CGlobalData> data;
    long long time;
    std::string diskText;
    std::string macText;
    int identifications = 0;
};

constexpr long long kWritten = 1717400000;

} // namespace

TEST(MachineIdFile, TheFileHoldsTheThreeNumbersAndADigestOfItsFirstCharacter)
{
    // Each of the three numbers takes 8 hexadecimal digits of 2 bytes each, low byte first: 3 * 8
    // * 2 = 48 bytes. The digest fills the last 16, which makes 64.
    const std::string bytes = FormatMachineIdFile({0x89abcdef, 0x01234567, 0x665e9a40});
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(bytes.substr(0, 6), std::string("8\0" "9\0" "a\0", 6));
    const std::optional<MachineIdFile> values = ParseMachineIdFile(bytes);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->machineId, 0x89abcdefu);
    EXPECT_EQ(values->diskChecksum, 0x01234567u);
    EXPECT_EQ(values->writtenAt, 0x665e9a40u);

    // Shares only the leading digit 8 with the first file's machine id; the other numbers differ
    // as well.
    const std::string other = FormatMachineIdFile({0x8fffffff, 0, 1});
    EXPECT_EQ(bytes.substr(48), other.substr(48)) << "the digest sees the first character only";

    std::string damaged = bytes;
    // Changes the one character that the digest covers, so the stored digest no longer fits.
    damaged[0] = '7';
    EXPECT_FALSE(ParseMachineIdFile(damaged));
    EXPECT_FALSE(ParseMachineIdFile(bytes.substr(0, 50)));
    EXPECT_FALSE(ParseMachineIdFile(""));
}

TEST(MachineIdFile, TheFileLastsSevenDaysAndSurvivesAClockSetBack)
{
    // Seven days are 7 * 86400 = 604800 seconds. The last of these seconds still counts, the next
    // does not, and a time before the writing counts as current.
    const MachineIdFile file = {1, 2, static_cast<DWORD>(kWritten)};
    EXPECT_TRUE(IsMachineIdFileCurrent(file, kWritten + 604800));
    EXPECT_FALSE(IsMachineIdFileCurrent(file, kWritten + 604801));
    EXPECT_TRUE(IsMachineIdFileCurrent(file, kWritten - 86400));
}

TEST(MachineId, StableAcrossRunsAndRenewedAfterSevenDays)
{
    ProgramFolder program;
    Client first(kWritten, "WD-WCC4N1234567");
    first.data->LoadMachineId();
    // The folder starts without a file, so the disk is asked once, and its text gives both the id
    // and the disk checksum.
    EXPECT_EQ(first.identifications, 1);
    EXPECT_EQ(first.data->MachineId, Crc("WD-WCC4N1234567"));
    EXPECT_EQ(first.data->DiskChecksum, Crc("WD-WCC4N1234567"));
    const std::string file = program.read("utility.dll");
    EXPECT_EQ(ParseMachineIdFile(file)->writtenAt, static_cast<DWORD>(kWritten));

    // The disk changed, but within the week the file answers.
    Client second(kWritten + 604800, "another disk");
    second.data->LoadMachineId();
    EXPECT_EQ(second.identifications, 0);
    EXPECT_EQ(second.data->MachineId, first.data->MachineId);
    EXPECT_EQ(second.data->DiskChecksum, first.data->DiskChecksum);
    // Using the file does not write it again, so its seven days run from the first writing and not
    // from the last start.
    EXPECT_EQ(program.read("utility.dll"), file);

    // One second past the limit: the disk is asked again, and the new id is stored with the new
    // time.
    Client third(kWritten + 604801, "another disk");
    third.data->LoadMachineId();
    EXPECT_EQ(third.identifications, 1);
    EXPECT_EQ(third.data->MachineId, Crc("another disk"));
    EXPECT_EQ(ParseMachineIdFile(program.read("utility.dll"))->writtenAt, static_cast<DWORD>(kWritten + 604801));
}

TEST(MachineId, UnusableFilesAreRenewed)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string wrongDigest = FormatMachineIdFile({5, 5, static_cast<DWORD>(kWritten)});
    // Flips a single bit in the last digest byte and leaves the three numbers intact.
    wrongDigest[63] ^= 1;
    // The file with machine id 0 is well formed and has a fitting digest; it is refused because of
    // the value 0 alone.
    const Case cases[] = {
        {"empty", ""},
        {"short", FormatMachineIdFile({5, 5, static_cast<DWORD>(kWritten)}).substr(0, 40)},
        {"wrong digest", wrongDigest},
        {"machine id 0", FormatMachineIdFile({0, 5, static_cast<DWORD>(kWritten)})},
        {"not hexadecimal", FormatMachineIdFile({0, 0, 0}).replace(0, 2, std::string("z\0", 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder program;
        program.write("utility.dll", c.bytes);
        // Only 60 seconds after the time in the files, so age cannot be what causes the renewal.
        Client client(kWritten + 60, "serial-1");
        client.data->LoadMachineId();
        EXPECT_EQ(client.identifications, 1);
        EXPECT_EQ(client.data->MachineId, Crc("serial-1"));
        EXPECT_TRUE(ParseMachineIdFile(program.read("utility.dll")));
    }
}

TEST(MachineId, WithoutADiskTheAdapterAddressGivesTheId)
{
    ProgramFolder program;
    // With no disk text even the all-zero address is hashed like any other. The disk checksum
    // stays 0, not the checksum of the address.
    Client client(kWritten, "", "000000000000");
    client.data->LoadMachineId();
    EXPECT_EQ(client.data->MachineId, Crc("000000000000"));
    EXPECT_EQ(client.data->DiskChecksum, 0u);

    // Calls WriteMachineIdFile directly, because the file of the first client is still current in
    // this folder and LoadMachineId would answer from it.
    Client withAdapter(kWritten, "", "0a1b2c3d4e5f");
    EXPECT_EQ(withAdapter.data->WriteMachineIdFile(), Crc("0a1b2c3d4e5f"));
}

TEST(DiskInfo, TheLastFixedDiskThatAnswersGivesTheIdentity)
{
    ProgramFolder program;
    FakeSysfs sys(program.path("sys"));
    sys.AddDisk("loop0", {{"size", "100\n"}}, false);
    sys.AddDisk("nvme0n1", {{"device/serial", "  S4EWNX0N123456  \n"}, {"device/model", "NVMe Disk\n"},
                            {"device/firmware_rev", "1B2QEXM7\n"}, {"size", "1000215216\n"}});
    // The page begins with four bytes, the last of which is the length: 0x0c = 12, for two spaces
    // and ten characters of serial. The explicit size 16 is needed because the data contains zero
    // bytes.
    sys.AddDisk("sda", {{"device/vpd_pg80", std::string("\0\x80\0\x0c  WD-1234567", 16)},
                        {"device/model", "WDC WD10EZEX\n"}, {"device/rev", "1A01\n"}, {"size", "1953525168\n"}});
    sys.AddDisk("sdb", {{"device/serial", "USB-STICK\n"}, {"removable", "1\n"}});
    sys.AddDisk("sr0", {{"device/model", "DVD\n"}});
    CDiskInfo disks(sys.root());
    EXPECT_TRUE(disks.answered);
    // Both nvme0n1 and sda answer, and the later one wins. sdb comes after them but is removable,
    // and sr0 does not count either.
    EXPECT_EQ(disks.serial, "WD-1234567");
    EXPECT_EQ(disks.model, "WDC WD10EZEX");
    EXPECT_EQ(disks.firmware, "1A01");
    // The size file counts sectors of 512 bytes: 1953525168 * 512 = 1000204886016.
    EXPECT_EQ(disks.capacity, "1000204886016");
    EXPECT_EQ(disks.IdentityText(), "WD-1234567");

    FakeSysfs virtio(program.path("sys2"));
    // Here the serial lies directly in the disk's folder and not under device.
    virtio.AddDisk("vda", {{"serial", "1266631111547906"}, {"size", "536870912\n"}});
    EXPECT_EQ(CDiskInfo(virtio.root()).IdentityText(), "1266631111547906");
}

TEST(DiskInfo, ADiskWithoutSerialIsKnownByItsOtherValues)
{
    ProgramFolder program;
    FakeSysfs sys(program.path("sys"));
    sys.AddDisk("sda", {{"device/model", "QEMU HARDDISK\n"}, {"device/rev", "2.5+\n"}, {"size", "2\n"}});
    // Model, firmware and capacity are joined without separators; the capacity is 2 * 512 = 1024.
    EXPECT_EQ(CDiskInfo(sys.root()).IdentityText(), "QEMU HARDDISK2.5+1024");

    FakeSysfs none(program.path("none"));
    // A size alone does not count as an answer, so there is no identity text.
    none.AddDisk("sda", {{"size", "2\n"}});
    EXPECT_FALSE(CDiskInfo(none.root()).answered);
    EXPECT_EQ(CDiskInfo(none.root()).IdentityText(), "");
    EXPECT_EQ(CDiskInfo(program.path("missing")).IdentityText(), "");
}

TEST(MacAddress, WiredPciAdaptersComeFirstAndVirtualOnesNever)
{
    // The parent is the device path that tells PCI, USB and virtual adapters apart. The type is
    // the Linux hardware type: 1 for Ethernet, 32 for InfiniBand, 772 for loopback.
    struct Adapter {
        const char* name;
        const char* parent;
        const char* address;
        int type;
        bool wireless;
    };
    struct Case {
        const char* name;
        std::vector<Adapter> adapters;
        const char* expected;
    };
    // The order is wired PCI, then wireless PCI, then other Ethernet adapters. In the third case
    // eth9 is Ethernet on USB just like usb0, but is passed over for its address. The last case
    // leaves no candidate, which gives twelve zeros.
    const Case cases[] = {
        {"wired before wireless",
         {{"wlan0", "pci0000:00/0000:00:14.3", "a0:b1:c2:d3:e4:f5", 1, true},
          {"enp3s0", "pci0000:00/0000:03:00.0", "00:1A:2B:3C:4D:5E", 1, false}},
         "001a2b3c4d5e"},
        {"wireless when no wired one",
         {{"wlan0", "pci0000:00/0000:00:14.3", "a0:b1:c2:d3:e4:f5", 1, true},
          {"usb0", "usb1/1-1", "11:22:33:44:55:66", 1, false}},
         "a0b1c2d3e4f5"},
        {"any other Ethernet adapter, not the loopback adapter",
         {{"eth9", "usb1/1-2", "02:00:4c:4f:4f:50", 1, false}, {"usb0", "usb1/1-1", "11:22:33:44:55:66", 1, false}},
         "112233445566"},
        {"loopback and virtual devices never",
         {{"lo", "virtual", "00:00:00:00:00:00", 772, false},
          {"docker0", "virtual", "02:42:ac:11:00:02", 1, false},
          {"ib0", "pci0000:00/0000:04:00.0", "80:00:02:08:fe:80:00:00:00:00:00:00", 32, false}},
         "000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder program;
        FakeSysfs sys(program.path("sys"));
        for (const Adapter& a : c.adapters)
            sys.AddAdapter(a.name, a.parent, a.address, a.type, a.wireless);
        // The result has no colons and is in lower case, whatever the case in the address file.
        EXPECT_EQ(GetMacAddress(sys.root()), c.expected);
    }
    ProgramFolder program;
    EXPECT_EQ(GetMacAddress(program.path("nothing")), "000000000000");
}
