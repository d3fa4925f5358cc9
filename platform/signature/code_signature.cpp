/*
 * Checks that a file on disk carries an Ed25519 signature made for its name, version and content.
 * HasPublisherSignature decodes the hex inputs, hashes the file, rebuilds the signed record from
 * that hash and verifies the signature over the record's text. ParseDetachedSignature reads the
 * version and signature hex from text in the form that check takes. Failures of any step come back
 * as an empty result or false, without a reason.
 */
#include "code_signature.h"

#include "crypto_api.h"
#include "paths.h"

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

// Two digits make a byte, high half first: "4f" is 4 * 16 + 15 = 79. An odd length or a foreign
// character fails, but empty input gives an empty string, so callers must check the size.
std::optional<std::string> FromHex(const std::string& hex)
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2)
        return std::nullopt;
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// The digits are lower-case, which matters because the result becomes part of the signed text.
std::string ToHex(const unsigned char* data, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0xF];
    }
    return out;
}

// A string of blanks alone has no first character to keep and gives an empty one. Stripping "\r"
// lets CRLF text parse like LF text.
std::string Trimmed(const std::string& s)
{
    size_t first = s.find_first_not_of(" \t\r\n");
    size_t last = s.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

} // namespace

// The signature covers these exact bytes, so any change of order, spacing or line end makes
// existing signatures fail.
std::string SignedFileRecord(const std::string& name, DWORD version, const std::string& sha256Hex)
{
    return "ostrel-signed-file 1\nname=" + name + "\nversion=" + std::to_string(version) + "\nsha256=" + sha256Hex +
           "\n";
}

// Reads in blocks of 64 KiB, so memory use does not grow with the file. The ok flag carries the
// first failure to the end, where descriptor and context are released on one path.
std::string FileSha256Hex(const std::string& nativePath)
{
    const signature_internal::CryptoApi* crypto = signature_internal::Crypto();
    if (!crypto)
        return {};
    int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    EVP_MD_CTX* ctx = crypto->md_ctx_new();
    bool ok = ctx && crypto->digest_init_ex(ctx, crypto->sha256(), nullptr) == 1;
    char buffer[65536];
    while (ok) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            // A read interrupted by a signal keeps ok true and is tried again; any other error
            // ends the loop.
            ok = errno == EINTR;
            continue;
        }
        ok = crypto->digest_update(ctx, buffer, static_cast<size_t>(n)) == 1;
    }
    ::close(fd);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The short circuit keeps a missing context or a failed read from reaching the final step.
    ok = ok && crypto->digest_final_ex(ctx, digest, &length) == 1;
    crypto->md_ctx_free(ctx);
    return ok ? ToHex(digest, length) : std::string();
}

bool HasPublisherSignature(const std::string& nativePath, const std::string& name, DWORD version,
                           const std::string& signatureHex, const std::string& publicKeyHex)
{
    auto signature = FromHex(signatureHex);
    auto key = FromHex(publicKeyHex);
    // An Ed25519 signature has 64 bytes (128 hex digits) and a public key 32 (64 digits). Checking
    // here rejects malformed or empty values before the file is read.
    if (!signature || signature->size() != 64 || !key || key->size() != 32)
        return false;
    std::string digest = FileSha256Hex(nativePath);
    if (digest.empty())
        return false;
    const std::string record = SignedFileRecord(name, version, digest);
    const signature_internal::CryptoApi* crypto = signature_internal::Crypto(); // loaded by the digest
    EVP_PKEY* pkey = crypto->pkey_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                     reinterpret_cast<const unsigned char*>(key->data()), key->size());
    EVP_MD_CTX* ctx = crypto->md_ctx_new();
    // Ed25519 does its own hashing, so no digest is named and the whole record is verified in one
    // call. The comparison with 1 matters, since OpenSSL can report errors as negative values,
    // which would count as true.
    bool ok = pkey && ctx && crypto->digest_verify_init(ctx, nullptr, nullptr, nullptr, pkey) == 1 &&
              crypto->digest_verify(ctx, reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
                                    reinterpret_cast<const unsigned char*>(record.data()), record.size()) == 1;
    // Both free functions accept null, so a failed allocation needs no branch of its own.
    crypto->md_ctx_free(ctx);
    crypto->pkey_free(pkey);
    return ok;
}

// Lines with other keys are ignored, and a repeated key overrides the earlier one. On false, out
// may already be partly filled.
bool ParseDetachedSignature(const std::string& text, DetachedSignature& out)
{
    bool haveVersion = false, haveSignature = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = Trimmed(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        // The last line may lack its newline; moving to the end of the text then stops the loop.
        at = end == std::string::npos ? text.size() : end + 1;
        if (line.rfind("version=", 0) == 0) {
            std::string digits = line.substr(8);
            // At most ten digits keeps stoull from throwing. Ten digits can still exceed a DWORD:
            // 4294967295 passes the check below, 4294967296 does not.
            if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
                return false;
            unsigned long long v = std::stoull(digits);
            if (v > 0xFFFFFFFFull)
                return false;
            out.version = static_cast<DWORD>(v);
            haveVersion = true;
        } else if (line.rfind("signature=", 0) == 0) {
            out.signatureHex = line.substr(10);
            // The hex itself is not checked here; HasPublisherSignature decodes it.
            haveSignature = !out.signatureHex.empty();
        }
    }
    return haveVersion && haveSignature;
}
