// The identity of the computer's hard disks, read from sysfs (read-only; no
// access that needs root): model, serial number, firmware revision and
// capacity of up to four fixed disks in name order. A disk answers when it
// tells its model or serial number; the last that answered gives the values.
#pragma once

#include <string>

class CDiskInfo {
public:
    // sysRoot: where sysfs is mounted; tests give a folder of their own.
    explicit CDiskInfo(const std::string& sysRoot = "/sys");

    // The serial number; when it is empty, model, serial number, firmware
    // revision and capacity joined. Empty when no disk answered.
    std::string IdentityText() const;

    bool answered = false;
    std::string model;
    std::string serial;
    std::string firmware;
    std::string capacity; // bytes, decimal

private:
    bool ReadDisk(const std::string& folder);
};
