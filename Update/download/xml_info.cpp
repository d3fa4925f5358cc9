/*
 * Turns the manifest's XML into version records through three Expat callbacks that share state in
 * one object. A start tag selects a version record, clears the file record or remembers the
 * element's name; the text that follows is stored under that name; an end tag appends the file or
 * counts the version. NewestVersion sees records only once update_info has closed and the whole
 * parse has succeeded.
 */
#include "xml_info.h"

#include "paths.h"
#include "safe_name.h"
#include "textconv.h"

#include <expat.h>

#include <cstring>

// Unsigned arithmetic wraps, so overflow and sign need no error path: "4294967297" gives 1, "
// 12ab" gives 12, and "-1" gives 4294967295, which the casts for int fields turn back into -1.
DWORD ParseManifestNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    DWORD value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<DWORD>(text[i] - '0');
    return negative ? 0u - value : value;
}

// For use inside a callback, while m_parser exists. Expat may still deliver some callbacks after
// the stop; m_refused makes ParseManifest reject the result regardless.
void CXmlInfo::Refuse()
{
    m_refused = true;
    XML_StopParser(m_parser, XML_FALSE);
}

int CXmlInfo::ParseManifest(const CString& path, int updateType)
{
    for (auto& v : m_versions)
        v = UpdateVersionRecord();
    m_completed = 0;
    m_held = 0;
    m_current = nullptr;
    m_file = UpdateFileRecord();
    m_textElement.clear();
    m_updateType = updateType;
    m_refused = false;

    std::string bytes;
    if (!ReadFileBytes(NativePath(path), bytes) || bytes.size() > kMaxManifestBytes)
        return -1;
    m_parser = XML_ParserCreate("UTF-8");
    if (!m_parser)
        return -1;
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, parseCfgStart, parseCfgEnd);
    XML_SetCharacterDataHandler(m_parser, parseChnlSrvCfg);
    bool ok = XML_Parse(m_parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(m_parser);
    m_parser = nullptr;
    if (!ok || m_refused) {
        // NewestVersion looks at m_held alone, so clearing it hides records filled before the
        // error, and a caller that ignores the return value still gets null.
        m_held = 0;
        return -1;
    }
    return 0;
}

UpdateVersionRecord* CXmlInfo::NewestVersion()
{
    UpdateVersionRecord* best = nullptr;
    for (int i = 0; i < m_held && i < kMaxVersions; ++i) {
        UpdateVersionRecord& v = m_versions[i];
        // Id 0 counts as unset, and of equal ids the first wins: 5, 7, 7 gives the second record.
        if (v.ver_id != 0 && (!best || v.ver_id > best->ver_id))
            best = &v;
    }
    return best;
}

void CXmlInfo::parseCfgStart(void* self, const char* name, const char**)
{
    auto* info = static_cast<CXmlInfo*>(self);
    if (std::strcmp(name, "version") == 0) {
        // Versions past the limit get no record, so their fields and files are dropped while
        // m_completed goes on counting: with 12 versions, m_held ends as 10.
        info->m_current = info->m_completed < kMaxVersions ? &info->m_versions[info->m_completed] : nullptr;
    } else if (std::strcmp(name, "file") == 0) {
        info->m_file = UpdateFileRecord();
    } else if (std::strcmp(name, "update_info") == 0) {
        info->m_held = 0;
    } else {
        info->m_textElement = name;
    }
}

void CXmlInfo::parseChnlSrvCfg(void* self, const char* text, int length)
{
    auto* info = static_cast<CXmlInfo*>(self);
    std::string element;
    // Taking the name also clears it, so later pieces of the same text find it empty and are
    // ignored.
    element.swap(info->m_textElement);
    if (element.empty())
        return;
    std::string_view value(text, static_cast<size_t>(length));
    UpdateVersionRecord* version = info->m_current;
    UpdateFileRecord& file = info->m_file;
    auto is = [&](const char* a, const char* b = nullptr) { return element == a || (b && element == b); };

    if (is("ver_id")) {
        if (version)
            version->ver_id = ParseManifestNumber(value);
    } else if (is("ver_flag")) {
        if (version)
            version->ver_flag = static_cast<int>(ParseManifestNumber(value));
    } else if (is("ver_desc")) {
        // Cut to fit, unlike the root and file name below, whose excess length refuses the
        // manifest.
        if (version)
            version->ver_desc = CString(Utf8ToWide(value)).Left(kMaxDescLength);
    } else if (is("ver_root")) {
        if (!version)
            return;
        std::u16string root = Utf8ToWide(value);
        if (root.size() > static_cast<size_t>(kMaxRootLength))
            return info->Refuse();
        version->ver_root = root;
    } else if (is("f_id", "file_id")) {
        file.f_id = static_cast<int>(ParseManifestNumber(value));
    } else if (is("f_name", "file_name")) {
        std::u16string name = Utf8ToWide(value);
        if (name.size() > static_cast<size_t>(kMaxNameLength))
            return info->Refuse();
        file.f_name = name;
    } else if (is("f_size", "file_size")) {
        file.f_size = static_cast<int>(ParseManifestNumber(value));
    } else if (is("f_crc", "file_crc")) {
        file.f_crc = ParseManifestNumber(value);
    } else if (is("f_sig")) {
        file.f_sig = value.substr(0, 256);
    }
}

void CXmlInfo::parseCfgEnd(void* self, const char* name)
{
    auto* info = static_cast<CXmlInfo*>(self);
    if (std::strcmp(name, "file") == 0) {
        UpdateVersionRecord* version = info->m_current;
        if (!version)
            return;
        const CString& n = info->m_file.f_name;
        // Names start with a separator and stay inside the install folder.
        bool rooted = !n.IsEmpty() && (n.GetAt(0) == u'/' || n.GetAt(0) == u'\\');
        // AddFile runs last, after the name and count have passed; the 5001st file of a version
        // refuses the whole manifest.
        if (!rooted || !IsSafeRelativeName(n.str()) || version->fileCount >= kMaxFilesPerVersion ||
            version->AddFile(info->m_file) != 0)
            info->Refuse();
    } else if (std::strcmp(name, "version") == 0) {
        ++info->m_completed;
    } else if (std::strcmp(name, "update_info") == 0) {
        info->m_held = info->m_completed < kMaxVersions ? info->m_completed : kMaxVersions;
    }
}
