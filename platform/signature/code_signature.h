// Downloaded programs run only when their publisher signed them: an Ed25519
// signature over the file's bytes, as hex, checked against the publisher key
// of the settings. Shared by the updater and Carrow, which fetches the updater.
#pragma once

#include "cstring.h"

#include <string>

// A program file: a name ending in ".exe", ".dll" or ".so" (also ".so.N"), or
// content that starts as an ELF binary or a "#!" script.
bool IsProgramFile(const CString& name, const std::string& nativePath);
// Both texts are hex: a 64-byte signature and a 32-byte public key.
bool HasPublisherSignature(const std::string& nativePath, const std::string& signatureHex,
                           const std::string& publicKeyHex);
