/*
 * Builds an update manifest as text, version by version and file by file, working out each file's
 * size, checksum and signature from its bytes. Names, descriptions and roots are written as they
 * stand, so the caller has to supply them as valid XML text.
 */
#include "manifest_writer.h"

#include "test_signer.h"

namespace fake {

std::uint32_t ReferenceWordSum(const std::string& bytes)
{
    std::uint32_t sum = 0;
    unsigned char last[4] = {0, 0, 0, 0};
    for (size_t at = 0; at < bytes.size(); at += 4) {
        // A short tail replaces only the first bytes of last and keeps the rest. For 01 02 03 04
        // 05 the words are 0x04030201 and 0x04030205, and the sum is 0x08060406. Input shorter
        // than one word is filled with zeros, empty input gives 0, and the sum wraps at 32 bits.
        for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
            last[k] = static_cast<unsigned char>(bytes[at + k]);
        sum += static_cast<std::uint32_t>(last[0]) + (static_cast<std::uint32_t>(last[1]) << 8) +
               (static_cast<std::uint32_t>(last[2]) << 16) + (static_cast<std::uint32_t>(last[3]) << 24);
    }
    return sum;
}

std::string ManifestXml(const std::vector<ManifestVersion>& versions, const TestSigner* publisher,
                        const TestSigner* stranger)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<update_info>\n";
    for (const auto& v : versions) {
        xml += "  <version>\n";
        xml += "    <ver_id>" + std::to_string(v.id) + "</ver_id>\n";
        xml += "    <ver_flag>1</ver_flag>\n";
        xml += "    <ver_desc>" + v.desc + "</ver_desc>\n";
        xml += "    <ver_root>" + v.root + "</ver_root>\n";
        for (const auto& f : v.files) {
            std::string p = f.longNames ? "file_" : "f_";
            // A separate flag marks the override, so a checksum of 0 can be written on purpose.
            std::uint32_t crc = f.crcOverride ? f.crc : ReferenceWordSum(f.bytes);
            xml += "    <file>\n";
            xml += "      <" + p + "id>" + std::to_string(f.id) + "</" + p + "id>\n";
            xml += "      <" + p + "name>" + f.name + "</" + p + "name>\n";
            xml += "      <" + p + "size>" + std::to_string(f.bytes.size()) + "</" + p + "size>\n";
            xml += "      <" + p + "crc>" + std::to_string(crc) + "</" + p + "crc>\n";
            // A missing publisher turns off the stranger's signatures as well, so the whole
            // manifest is unsigned.
            const TestSigner* signer = !publisher                           ? nullptr
                                       : f.signature == Signature::Publisher ? publisher
                                       : f.signature == Signature::Stranger  ? stranger
                                                                             : nullptr;
            // The signature element keeps its short name even when longNames changes the others.
            if (signer)
                xml += "      <f_sig>" +
                       signer->SignFileHex(f.signedName.empty() ? f.name : f.signedName,
                                           f.signedVersion ? f.signedVersion : v.id, f.bytes) +
                       "</f_sig>\n";
            xml += "    </file>\n";
        }
        xml += "  </version>\n";
    }
    xml += "</update_info>\n";
    return xml;
}

} // namespace fake
