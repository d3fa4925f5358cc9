// A publisher key pair made for the test run, signing files as the update
// publisher does: Ed25519 over the file's bytes, as hex.
#pragma once

#include <memory>
#include <string>

namespace fake {

class TestSigner {
public:
    TestSigner();
    ~TestSigner();
    TestSigner(const TestSigner&) = delete;
    TestSigner& operator=(const TestSigner&) = delete;

    std::string PublicKeyHex() const;
    std::string SignHex(const std::string& bytes) const;

private:
    struct Key;
    std::unique_ptr<Key> m_key;
};

} // namespace fake
