// Signs files as the update publisher does: Ed25519, as hex, over the file's
// record "ostrel-signed-file 1\nname=<name>\nversion=<decimal>\nsha256=<hex>\n"
// (the name as the manifest or the server path gives it). Publisher() holds
// the fake update server's own key (the fixture publisher_key.pem beside this
// file), whose public half the shipped Publisher.ini names; a default-made
// signer has a key of its own, made for the test run, that nobody trusts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace fake {

class TestSigner {
public:
    static TestSigner Publisher();

    TestSigner();
    ~TestSigner();
    TestSigner(TestSigner&&) noexcept;
    TestSigner& operator=(TestSigner&&) noexcept;

    std::string PublicKeyHex() const;
    std::string SignFileHex(const std::string& name, std::uint32_t version, const std::string& bytes) const;

private:
    struct Key;
    std::unique_ptr<Key> m_key;
};

} // namespace fake
