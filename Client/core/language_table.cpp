/*
 * Lists the available languages and holds the text table that GetString searches. EnumLanguages
 * fills two parallel lists, in which one index means the same language, and SelectLanguage looks a
 * display name up there before it calls LoadFile. LoadFile decodes the file's bytes into UTF-16
 * and hands them to ParseLines, which fills the map; until then each lookup comes back empty.
 */
#include "language_table.h"

#include "global_data.h"
#include "paths.h"

#include <algorithm>

namespace {

constexpr const char16_t* kLanguageFile = u"\\Language\\cn_simple.ini";

std::u16string TrimSpaces(const std::u16string& text)
{
    const size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos)
        return {};
    // The second search cannot fail, as a non-space character is known to exist. For "  ab " first
    // is 2 and the last is 3, so two characters are kept.
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// The length must exceed 4, so a file named just ".ini" does not count.
bool HasIniSuffix(const CString& name)
{
    return name.GetLength() > 4 && name.Right(4).CompareNoCase(u".ini") == 0;
}

} // namespace

void CLanguageTable::EnumLanguages()
{
    m_files.clear();
    m_displayNames.clear();
    m_defaultIndex = 0;
    const CString folder = GetAppPath() + u"Language";
    std::vector<CString> names = ListDirectory(folder);
    // In name order, as the Windows file system lists them.
    std::sort(names.begin(), names.end(),
              [](const CString& a, const CString& b) { return CompareNoCase(a.str(), b.str()) < 0; });
    for (const CString& name : names) {
        if (!HasIniSuffix(name) || !FileExists(folder + u"/" + name))
            continue;
        const CString file = CString(u"\\Language\\") + name;
        const CString displayName = CSettingsFiles::GetIniString(file, u"Setting", u"Language", u"");
        if (displayName.IsEmpty())
            continue;
        // Both lists grow together, and only after the checks above, so their indexes never drift
        // apart.
        m_displayNames.push_back(displayName);
        m_files.push_back(file);
        // The index is that of the entry just added: a mark on the third listed language gives 2.
        // When several files carry the mark, the last in name order wins.
        if (CSettingsFiles::GetIniInt(file, u"Setting", u"Default", 0) != 0)
            m_defaultIndex = static_cast<int>(m_files.size()) - 1;
    }
}

void CLanguageTable::SelectLanguage()
{
    SelectLanguage(g_GlobalData.Language);
}

void CLanguageTable::SelectLanguage(const CString& configuredLanguage)
{
    // The comparison is against names gathered by EnumLanguages, so that has to run first; an
    // unknown name gives index 0.
    const auto found = std::find(m_displayNames.begin(), m_displayNames.end(), configuredLanguage);
    LoadFile(found == m_displayNames.end() ? 0 : static_cast<int>(found - m_displayNames.begin()));
}

void CLanguageTable::LoadFile(int /*index*/)
{
    m_texts.clear();
    std::string bytes;
    if (!ReadFileBytes(NativePath(GetAppPath() + kLanguageFile), bytes))
        return;
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // Low byte first: 0x41 0x00 gives 0x0041. The unsigned casts stop a byte such as 0xFF from
    // sign-extending over the high half, and an odd last byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    // A byte-order mark is no part of the first line, which may be a header.
    if (!text.empty() && text.front() == 0xFEFF)
        text.erase(0, 1);
    ParseLines(text);
}

void CLanguageTable::ParseLines(const std::u16string& text)
{
    std::u16string section;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of(u"\r\n", pos);
        if (end == std::u16string::npos)
            end = text.size();
        const std::u16string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Also drops the empty line that appears between a carriage return and its line feed,
        // since pos moves on by one character only.
        if (line.size() <= 3)
            continue;
        const size_t equals = line.find(u'=');
        // Tested before the header, so a line with brackets and an equals sign is an entry. The
        // first equals sign splits, so a value may contain more of them.
        if (equals != std::u16string::npos && equals > 0) {
            const std::u16string key = TrimSpaces(line.substr(0, equals));
            // Section and key are joined without a separator, STRINGS and IDS_BUTTON_OK giving
            // "STRINGSIDS_BUTTON_OK"; GetString must build its key the same way. A repeated key
            // takes the later text.
            m_texts[section + key] = TrimSpaces(line.substr(equals + 1));
            continue;
        }
        const size_t open = line.find(u'[');
        const size_t close = line.find(u']', 1);
        if (open != std::u16string::npos && close != std::u16string::npos) {
            CString name(TrimSpaces(line));
            name.TrimLeft(u'[');
            name.TrimRight(u']');
            section = name.str();
        }
    }
}

CString CLanguageTable::GetString(const char16_t* section, const char16_t* key) const
{
    const auto found = m_texts.find(std::u16string(section ? section : u"") + (key ? key : u""));
    if (found == m_texts.end())
        return CString();
    CString text(found->second);
    text.Replace(u"\\n", u"\n");
    return text;
}
