// Writes "update.xml" documents from a plain description, with its own word
// sum, so a fault in the client's reader or checksum shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fake {

struct ManifestFile {
    std::string name;   // "/Item/gift.png"
    std::string bytes;  // what the server serves
    int id = 0;
    bool sign = false;  // add the publisher signature
    // Overrides for broken manifests: the checksum written, the element names.
    bool crcOverride = false;
    std::uint32_t crc = 0;
    bool longNames = false; // file_name/file_crc/... instead of f_name/f_crc/...
};

struct ManifestVersion {
    std::uint32_t id = 0;
    std::string root; // "/3.1.0.0"
    std::string desc;
    std::vector<ManifestFile> files;
};

// The sum of little-endian 32-bit words; a tail of 1 to 3 bytes is laid
// over the bytes of the word before it.
std::uint32_t ReferenceWordSum(const std::string& bytes);

class TestSigner;
// signer may be null when no file is signed.
std::string ManifestXml(const std::vector<ManifestVersion>& versions, const TestSigner* signer);

} // namespace fake
