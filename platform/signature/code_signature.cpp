#include "code_signature.h"

#include "paths.h"

#include <openssl/evp.h>

#include <fstream>
#include <optional>

namespace {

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

bool EndsWithNoCase(const CString& name, const char16_t* suffix)
{
    int n = static_cast<int>(WideLength(suffix));
    return name.GetLength() >= n && name.Right(n).CompareNoCase(suffix) == 0;
}

} // namespace

bool IsProgramFile(const CString& name, const std::string& nativePath)
{
    if (EndsWithNoCase(name, u".exe") || EndsWithNoCase(name, u".dll") || EndsWithNoCase(name, u".so"))
        return true;
    CString lower = name;
    lower.MakeLower();
    if (lower.Find(u".so.") >= 0)
        return true;
    char head[4] = {};
    std::ifstream in(nativePath, std::ios::binary);
    in.read(head, sizeof head);
    std::string start(head, static_cast<size_t>(in.gcount()));
    return start == "\x7f" "ELF" || start.compare(0, 2, "#!") == 0;
}

bool HasPublisherSignature(const std::string& nativePath, const std::string& signatureHex,
                           const std::string& publicKeyHex)
{
    auto signature = FromHex(signatureHex);
    auto key = FromHex(publicKeyHex);
    std::string bytes;
    if (!signature || signature->size() != 64 || !key || key->size() != 32 || !ReadFileBytes(nativePath, bytes))
        return false;
    EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                 reinterpret_cast<const unsigned char*>(key->data()), key->size());
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = pkey && ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1 &&
              EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
                               reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    return ok;
}
