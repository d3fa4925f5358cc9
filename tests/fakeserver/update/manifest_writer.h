// Writes "update.xml" documents from a plain description, with its own word
// sum, so a fault in the client's reader or checksum shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fake {

// Who signed a file the update server serves: every file carries the
// publisher's signature unless a test says otherwise.
enum class Signature { Publisher, None, Stranger };

struct ManifestFile {
    std::string name;   // "/Item/gift.png"
    std::string bytes;  // what the server serves
    int id = 0;
    Signature signature = Signature::Publisher;
    // What the signature names, when not this file and its version: a signed
    // file served under another name, or as another version.
    std::string signedName;
    std::uint32_t signedVersion = 0; // 0: the version's own id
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
// Without a publisher no file is signed; without a stranger, files it should
// have signed go unsigned.
std::string ManifestXml(const std::vector<ManifestVersion>& versions, const TestSigner* publisher,
                        const TestSigner* stranger = nullptr);

} // namespace fake
