/*
 * Picks one network adapter from the Linux sysfs tree and returns its address as 12 lower-case
 * hexadecimal digits. PhysicalAdapters first gathers the candidates in a fixed order, then
 * GetMacAddress tries its rules on them from most to least preferred. Unreadable entries drop out
 * on the way, and with no match the result is twelve zeros.
 */
#include "mac_address.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kNoAdapter = "000000000000";
// The address of the loopback adapter that some systems install.
constexpr const char* kLoopbackAdapter = "02004c4f4f50";
constexpr int kEthernetType = 1;

struct Adapter {
    bool pci = false;
    bool wireless = false;
    int type = 0;
    std::string address; // 12 hexadecimal digits
};

// A missing file gives an empty string, which later becomes no address or type 0. The line feed is
// stripped, as AddressDigits accepts nothing after the sixth byte.
std::string FirstLine(const fs::path& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// "aa:bb:cc:dd:ee:ff" as 12 lower-case digits; empty when it is no six-byte
// address.
std::string AddressDigits(const std::string& text)
{
    unsigned int b[6];
    char end = 0;
    // The final %c catches surplus text: a longer address makes the count 7 and is refused, a
    // shorter one stays below 6.
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &end) != 6)
        return std::string();
    char digits[13];
    std::snprintf(digits, sizeof digits, "%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
    return digits;
}

std::vector<Adapter> PhysicalAdapters(const fs::path& netFolder)
{
    std::error_code error;
    std::vector<fs::path> folders;
    // With the error argument, a missing folder gives no entries instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(netFolder, error))
        folders.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the choice the same between runs. It goes
    // by text: eth10 comes before eth2.
    std::sort(folders.begin(), folders.end());
    std::vector<Adapter> adapters;
    for (const fs::path& folder : folders) {
        // Virtual devices (loopback, bridges, tunnels) have no device below.
        if (folder.filename() == "lo" || !fs::exists(folder / "device", error))
            continue;
        Adapter adapter;
        adapter.address = AddressDigits(FirstLine(folder / "address"));
        if (adapter.address.empty())
            continue;
        // The entries under class/net are links; only the resolved path shows the bus the adapter
        // sits on.
        adapter.pci = fs::canonical(folder, error).string().find("/devices/pci") != std::string::npos;
        adapter.wireless = fs::exists(folder / "wireless", error) || fs::exists(folder / "phy80211", error);
        adapter.type = std::atoi(FirstLine(folder / "type").c_str());
        adapters.push_back(adapter);
    }
    return adapters;
}

} // namespace

std::string GetMacAddress(const std::string& sysRoot)
{
    const std::vector<Adapter> adapters = PhysicalAdapters(fs::path(sysRoot) / "class" / "net");
    bool (*const passes[])(const Adapter&) = {
        [](const Adapter& a) { return a.pci && !a.wireless && a.type == kEthernetType; },
        [](const Adapter& a) { return a.pci && a.wireless; },
        [](const Adapter& a) { return a.type == kEthernetType && a.address != kLoopbackAdapter; },
    };
    // Rules are the outer loop, so a better rule beats an earlier name: with a USB eth0 and a
    // wireless PCI wlan0, the second rule returns wlan0 before the third could accept eth0.
    for (auto pass : passes)
        for (const Adapter& adapter : adapters)
            if (pass(adapter))
                return adapter.address;
    return kNoAdapter;
}
