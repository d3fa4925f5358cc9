// Reads the update manifest "update.xml" with Expat and picks its newest
// version. Each value is the first piece of text that Expat delivers after
// the element's start tag, so a value ends at its first line end or
// character reference, as the manifests written for the old reader expect.
#pragma once

#include "update_records.h"

#include <string>

typedef struct XML_ParserStruct* XML_Parser;

class CXmlInfo {
public:
    static constexpr size_t kMaxManifestBytes = 204800;
    static constexpr int kMaxVersions = 10; // later versions are ignored
    static constexpr int kMaxFilesPerVersion = 5000;
    static constexpr int kMaxNameLength = 63;
    static constexpr int kMaxRootLength = 259;
    static constexpr int kMaxDescLength = 127;

    // 0, or -1 for a missing, oversized or malformed manifest, one whose
    // file names would leave the install folder or are too long, or one that
    // lists too many files. A refused manifest holds no version.
    int ParseManifest(const CString& path, int updateType);
    UpdateVersionRecord* NewestVersion();

private:
    static void parseCfgStart(void* self, const char* name, const char** attributes);
    static void parseChnlSrvCfg(void* self, const char* text, int length);
    static void parseCfgEnd(void* self, const char* name);
    void Refuse();

    UpdateVersionRecord m_versions[kMaxVersions];
    int m_completed = 0;
    int m_held = 0;
    UpdateVersionRecord* m_current = nullptr;
    UpdateFileRecord m_file;
    std::string m_textElement;
    int m_updateType = 0;
    XML_Parser m_parser = nullptr;
    bool m_refused = false;
};

// A manifest number: optional white space and sign, then digits taken modulo
// 2^32 up to the first non-digit; no digits give 0.
DWORD ParseManifestNumber(std::string_view text);
