// Downloaded programs run only when their publisher signed them. What is
// signed is a small record of the file: its name, its version and the
// SHA-256 of its bytes, so a signed file cannot be served under another name
// or as another version. The signature is Ed25519 over the record's text,
// written as hex; the public key is 32 bytes as hex. Shared by the updater
// and Carrow, which fetches the updater.
#pragma once

#include "wintypes.h"

#include <string>

// The text that is signed: "ostrel-signed-file 1\nname=<name>\nversion=<decimal>\nsha256=<hex>\n".
std::string SignedFileRecord(const std::string& name, DWORD version, const std::string& sha256Hex);
// Lower-case hex of the SHA-256 of a file; empty when it cannot be read.
std::string FileSha256Hex(const std::string& nativePath);

// True when signatureHex is the publisher's signature of the record of this
// file under this name and version. An empty or malformed key never verifies.
bool HasPublisherSignature(const std::string& nativePath, const std::string& name, DWORD version,
                           const std::string& signatureHex, const std::string& publicKeyHex);

// A signature that travels beside its file (the fetched updater's ".sig"):
// the lines "version=<decimal>" and "signature=<hex>". False when either is
// missing or malformed.
struct DetachedSignature {
    DWORD version = 0;
    std::string signatureHex;
};
bool ParseDetachedSignature(const std::string& text, DetachedSignature& out);
