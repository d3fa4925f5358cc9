// Signs files as the update publisher does: Ed25519 over the file's bytes, as
// hex. Publisher() holds the fake update server's own key (the fixture
// publisher_key.pem beside this file), whose public half the shipped
// Update.ini names; a default-made signer has a key of its own, made for the
// test run, that nobody trusts.
#pragma once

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
    std::string SignHex(const std::string& bytes) const;

private:
    struct Key;
    std::unique_ptr<Key> m_key;
};

} // namespace fake
