/*
 * Reads, parses, formats and saves XML with one set of pugixml options. Loading fetches the file's
 * bytes and parses them; saving makes the folder, moves an unparsable file aside and only then
 * writes.
 */
#include "xml_file.h"

#include "paths.h"
#include "textconv.h"

#include <sstream>

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

bool IsDamaged(const CString& path)
{
    std::string bytes;
    // A missing, unreadable or empty file does not count as damaged: there is nothing to keep.
    if (!ReadFileBytes(NativePath(path), bytes) || bytes.empty())
        return false;
    pugi::xml_document document;
    return !ParseXml(bytes, document);
}

} // namespace

bool ParseXml(std::string_view bytes, pugi::xml_document& document)
{
    // The extra option keeps white space that is an element's only content, as in <a> </a>, which
    // the default drops.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    return document.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_auto).status == pugi::status_ok;
}

bool LoadXmlFile(const CString& path, pugi::xml_document& document)
{
    std::string bytes;
    return ReadFileBytes(NativePath(path), bytes) && ParseXml(bytes, document);
}

std::string XmlText(const pugi::xml_document& document)
{
    std::ostringstream out;
    out << kDeclaration;
    // The declaration is already in the stream, so pugixml must not add its own.
    document.save(out, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

bool SaveXmlFile(const CString& path, const std::string& text)
{
    const int slash = path.ReverseFind(u'/');
    const int backslash = path.ReverseFind(u'\\');
    const int cut = slash > backslash ? slash : backslash;
    if (cut > 0)
        CreateDirectoryTree(path.Left(cut));
    // This has to precede the write, which replaces the old content.
    if (IsDamaged(path))
        MoveFileReplace(path, path + u".damaged");
    return WriteFileAtomic(NativePath(path), text);
}

std::string XmlUtf8(const char16_t* text, size_t capacity)
{
    size_t length = 0;
    while (length < capacity && text[length] != u'\0')
        ++length;
    return WideToUtf8(std::u16string_view(text, length));
}

CString XmlWide(const char* text)
{
    return CString(Utf8ToWide(text ? text : ""));
}
