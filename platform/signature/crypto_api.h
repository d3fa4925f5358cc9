// OpenSSL's libcrypto, loaded with the first signature check: the programs
// that check downloads start without it, whose symbol binding alone was a
// sizeable part of the client's way to its first window.
#pragma once

#include <openssl/evp.h>

namespace signature_internal {

struct CryptoApi {
    decltype(&::EVP_MD_CTX_new) md_ctx_new;
    decltype(&::EVP_MD_CTX_free) md_ctx_free;
    decltype(&::EVP_sha256) sha256;
    decltype(&::EVP_DigestInit_ex) digest_init_ex;
    decltype(&::EVP_DigestUpdate) digest_update;
    decltype(&::EVP_DigestFinal_ex) digest_final_ex;
    decltype(&::EVP_PKEY_new_raw_public_key) pkey_new_raw_public_key;
    decltype(&::EVP_PKEY_free) pkey_free;
    decltype(&::EVP_DigestVerifyInit) digest_verify_init;
    decltype(&::EVP_DigestVerify) digest_verify;
};

// Loaded once per process; null when libcrypto cannot be loaded.
const CryptoApi* Crypto();

} // namespace signature_internal
