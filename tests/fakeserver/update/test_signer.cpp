/*
 * Holds one Ed25519 key pair per signer and makes hex signatures with it. The default constructor
 * generates the key, and Publisher swaps in one read from a PEM file. SignFileHex hashes the file,
 * puts the hash into a text record with name and version, and signs that record. A moved-from
 * signer has no key and may only be destroyed or assigned to.
 */
#include "test_signer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace fake {

namespace {

// The high half comes first and zeros are kept, so 0x0A gives "0a" and 32 bytes give 64 digits.
std::string Hex(const unsigned char* data, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0xF];
    }
    return out;
}

} // namespace

// Has no destructor of its own, so TestSigner must free pkey wherever it drops or replaces a Key.
struct TestSigner::Key {
    EVP_PKEY* pkey = nullptr;
};

TestSigner::TestSigner() : m_key(std::make_unique<Key>())
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (!ctx || EVP_PKEY_keygen_init(ctx) <= 0 || EVP_PKEY_keygen(ctx, &m_key->pkey) <= 0)
        throw std::runtime_error("no Ed25519 key");
    EVP_PKEY_CTX_free(ctx);
}

TestSigner TestSigner::Publisher()
{
    std::FILE* file = std::fopen(FAKE_PUBLISHER_KEY_FILE, "r");
    if (!file)
        throw std::runtime_error("no publisher key at " FAKE_PUBLISHER_KEY_FILE);
    EVP_PKEY* pkey = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    if (!pkey || EVP_PKEY_id(pkey) != EVP_PKEY_ED25519)
        throw std::runtime_error("the publisher key is not an Ed25519 private key");
    TestSigner signer;
    // The default constructor has already generated a key, which would leak if it were
    // overwritten.
    EVP_PKEY_free(signer.m_key->pkey);
    signer.m_key->pkey = pkey;
    return signer;
}

TestSigner::~TestSigner()
{
    if (m_key)
        EVP_PKEY_free(m_key->pkey);
}

TestSigner::TestSigner(TestSigner&&) noexcept = default;
TestSigner& TestSigner::operator=(TestSigner&& other) noexcept
{
    // Without this test, assigning a signer to itself would free the key it goes on using. The old
    // key is freed first because the unique_ptr deletes only the struct around it.
    if (this != &other) {
        if (m_key)
            EVP_PKEY_free(m_key->pkey);
        m_key = std::move(other.m_key);
    }
    return *this;
}

std::string TestSigner::PublicKeyHex() const
{
    unsigned char raw[32];
    size_t n = sizeof raw;
    EVP_PKEY_get_raw_public_key(m_key->pkey, raw, &n);
    return Hex(raw, n);
}

std::string TestSigner::SignFileHex(const std::string& name, std::uint32_t version, const std::string& bytes) const
{
    unsigned char digest[32];
    unsigned int digestLength = sizeof digest;
    EVP_Digest(bytes.data(), bytes.size(), digest, &digestLength, EVP_sha256(), nullptr);
    const std::string record = "ostrel-signed-file 1\nname=" + name + "\nversion=" + std::to_string(version) +
                               "\nsha256=" + Hex(digest, digestLength) + "\n";
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    unsigned char sig[64];
    size_t n = sizeof sig;
    // Ed25519 takes no separate digest, hence the null type, and signs the whole record in a
    // single call.
    EVP_DigestSignInit(md, nullptr, nullptr, nullptr, m_key->pkey);
    EVP_DigestSign(md, sig, &n, reinterpret_cast<const unsigned char*>(record.data()), record.size());
    EVP_MD_CTX_free(md);
    return Hex(sig, n);
}

} // namespace fake
