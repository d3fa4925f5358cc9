/*
 * Fills a table of libcrypto functions at run time, so callers reach OpenSSL through pointers.
 * Crypto runs Load on its first call and returns the same result from then on.
 */
#include "crypto_api.h"

#include "system_library.h"

namespace signature_internal {

namespace {

// The name asks for the OpenSSL 3 library; it has to match the headers that give the table its
// types, as a lookup by name checks no signatures.
const CryptoApi* Load()
{
    void* library = OpenSystemLibrary("libcrypto.so.3");
    if (!library)
        return nullptr;
    static CryptoApi api;
    // One missing symbol makes the whole table unusable, so callers need to test only the table
    // pointer.
    const bool bound = BindSymbol(library, "EVP_MD_CTX_new", api.md_ctx_new) &&
                       BindSymbol(library, "EVP_MD_CTX_free", api.md_ctx_free) && BindSymbol(library, "EVP_sha256", api.sha256) &&
                       BindSymbol(library, "EVP_DigestInit_ex", api.digest_init_ex) &&
                       BindSymbol(library, "EVP_DigestUpdate", api.digest_update) &&
                       BindSymbol(library, "EVP_DigestFinal_ex", api.digest_final_ex) &&
                       BindSymbol(library, "EVP_PKEY_new_raw_public_key", api.pkey_new_raw_public_key) &&
                       BindSymbol(library, "EVP_PKEY_free", api.pkey_free) &&
                       BindSymbol(library, "EVP_DigestVerifyInit", api.digest_verify_init) &&
                       BindSymbol(library, "EVP_DigestVerify", api.digest_verify);
    return bound ? &api : nullptr;
}

} // namespace

const CryptoApi* Crypto()
{
    // Initialisation of a local static runs once even with several threads calling. A failed load
    // is kept too and not retried.
    static const CryptoApi* api = Load();
    return api;
}

} // namespace signature_internal
