#include "crypto_api.h"

#include <dlfcn.h>

namespace signature_internal {

namespace {

template <class F>
bool Bind(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

const CryptoApi* Load()
{
    void* library = ::dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library)
        return nullptr;
    static CryptoApi api;
    const bool bound = Bind(library, "EVP_MD_CTX_new", api.md_ctx_new) &&
                       Bind(library, "EVP_MD_CTX_free", api.md_ctx_free) && Bind(library, "EVP_sha256", api.sha256) &&
                       Bind(library, "EVP_DigestInit_ex", api.digest_init_ex) &&
                       Bind(library, "EVP_DigestUpdate", api.digest_update) &&
                       Bind(library, "EVP_DigestFinal_ex", api.digest_final_ex) &&
                       Bind(library, "EVP_PKEY_new_raw_public_key", api.pkey_new_raw_public_key) &&
                       Bind(library, "EVP_PKEY_free", api.pkey_free) &&
                       Bind(library, "EVP_DigestVerifyInit", api.digest_verify_init) &&
                       Bind(library, "EVP_DigestVerify", api.digest_verify);
    return bound ? &api : nullptr;
}

} // namespace

const CryptoApi* Crypto()
{
    static const CryptoApi* api = Load();
    return api;
}

} // namespace signature_internal
