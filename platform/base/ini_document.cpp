/*
 * Turns the bytes of an INI file into a list of classified lines, writes that list back, and
 * answers lookups from an index over it. The index stores positions in m_lines, not copies, so an
 * edit changes m_lines first and then calls Reindex; positions taken before that are stale. Names
 * are folded to upper case both when indexed and when looked up. If a section name occurs twice,
 * only its first block is indexed, while the later one stays in the list and is still written out.
 */
#include "ini_document.h"

#include "cstring.h"
#include "textconv.h"

namespace {

// Line feed is absent because Parse has already cut the text at it.
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

std::u16string TrimBlanks(const std::u16string& s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    // Stopping at b matters for an all-blank string: the first loop leaves b == e, and the result
    // is empty.
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::u16string Upper(const std::u16string& s)
{
    std::u16string u = s;
    for (auto& c : u)
        c = ToUpperChar(c);
    return u;
}

std::u16string Unquote(const std::u16string& v)
{
    // The size check stops a lone quote from counting as both ends. Only the outer pair goes, and
    // "a' with unequal ends stays whole.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

IniDocument::Line IniDocument::ParseLine(const std::u16string& text)
{
    Line line;
    // The untrimmed text is kept because Serialize writes it back. Blank and comment lines return
    // with nothing else set and kind left at Other.
    line.text = text;
    std::u16string t = TrimBlanks(text);
    if (t.empty() || t[0] == u';')
        return line;
    if (t[0] == u'[') {
        size_t close = t.find(u']');
        line.kind = Line::Section;
        // The bracket is at index 0, so the name's length is close - 1: "[ab] x" has close 3 and
        // gives "ab". Without a closing bracket the rest of the line is the name.
        line.name = TrimBlanks(t.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1));
        return line;
    }
    line.kind = Line::Entry;
    // Only the first '=' splits, so "a=b=c" is key "a" with value "b=c". A line without one is an
    // entry with an empty value.
    size_t eq = t.find(u'=');
    if (eq == std::u16string::npos) {
        line.name = t;
    } else {
        line.name = TrimBlanks(t.substr(0, eq));
        line.value = TrimBlanks(t.substr(eq + 1));
    }
    return line;
}

IniDocument IniDocument::Parse(const std::string& bytes)
{
    IniDocument doc;
    std::u16string text;
    // The casts are needed where char is signed: there the byte 0xFF would compare as -1.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        doc.m_encoding = Encoding::Utf16Le;
        // The division drops an odd last byte: 7 bytes hold the mark and 2 units.
        size_t units = (bytes.size() - 2) / 2;
        text.resize(units);
        for (size_t i = 0; i < units; ++i)
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                            (static_cast<unsigned char>(bytes[3 + 2 * i]) << 8));
    } else if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
               static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        doc.m_encoding = Encoding::Utf8Bom;
        text = Utf8ToWide(std::string_view(bytes).substr(3));
    } else {
        doc.m_encoding = Encoding::Ansi;
        text = AnsiToWide(bytes);
    }
    // A NUL ends the text, as it does for the Windows reader.
    size_t nul = text.find(u'\0');
    if (nul != std::u16string::npos)
        text.resize(nul);

    size_t pos = 0;
    while (pos < text.size()) {
        // A last line without a line feed runs to the end of the text, and a final line feed adds
        // no empty line after it.
        size_t nl = text.find(u'\n', pos);
        if (nl == std::u16string::npos)
            nl = text.size();
        std::u16string raw = text.substr(pos, nl - pos);
        // The line ending is not stored. Serialize ends each line with CR LF, whatever the file
        // had.
        if (!raw.empty() && raw.back() == u'\r')
            raw.pop_back();
        doc.m_lines.push_back(ParseLine(raw));
        pos = nl + 1;
    }
    doc.Reindex();
    return doc;
}

std::string IniDocument::Serialize() const
{
    std::u16string text;
    for (const auto& line : m_lines) {
        text += line.text;
        text += u"\r\n";
    }
    switch (m_encoding) {
    case Encoding::Utf16Le: {
        std::string out = "\xFF\xFE";
        out.reserve(2 + text.size() * 2);
        for (char16_t c : text) {
            out.push_back(static_cast<char>(c & 0xFF));
            out.push_back(static_cast<char>(c >> 8));
        }
        return out;
    }
    case Encoding::Utf8Bom:
        return "\xEF\xBB\xBF" + WideToUtf8(text);
    case Encoding::Ansi:
        break;
    }
    return WideToAnsi(text);
}

void IniDocument::Reindex()
{
    m_sections.clear();
    m_sectionOrder.clear();
    // Elements of an unordered_map keep their address when it grows, so this pointer survives
    // later insertions.
    SectionIndex* current = nullptr;
    bool currentIsFirst = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Line::Section) {
            if (current && currentIsFirst)
                current->end = i;
            std::u16string key = Upper(line.name);
            auto [it, inserted] = m_sections.try_emplace(key);
            currentIsFirst = inserted;
            current = &it->second;
            if (inserted) {
                current->header = i;
                m_sectionOrder.push_back(line.name);
            }
        } else if (line.kind == Line::Entry && current && currentIsFirst && !line.name.empty()) {
            // try_emplace keeps the first line of a repeated key, so that is the one Value,
            // SetValue and DeleteKey act on.
            current->keys.try_emplace(Upper(line.name), i);
        }
    }
    if (current && currentIsFirst)
        current->end = m_lines.size();
}

// The returned pointer leads into m_sections, which Reindex clears, so it must not be used after
// that call.
const IniDocument::SectionIndex* IniDocument::FindSection(const std::u16string& section) const
{
    auto it = m_sections.find(Upper(TrimBlanks(section)));
    return it == m_sections.end() ? nullptr : &it->second;
}

std::optional<std::u16string> IniDocument::Value(const std::u16string& section, const std::u16string& key) const
{
    const SectionIndex* s = FindSection(section);
    if (!s)
        return std::nullopt;
    auto it = s->keys.find(Upper(TrimBlanks(key)));
    if (it == s->keys.end())
        return std::nullopt;
    return Unquote(m_lines[it->second].value);
}

std::vector<std::u16string> IniDocument::SectionNames() const
{
    return m_sectionOrder;
}

std::vector<std::u16string> IniDocument::KeyNames(const std::u16string& section) const
{
    std::vector<std::u16string> names;
    const SectionIndex* s = FindSection(section);
    if (!s)
        return names;
    // Walks the lines instead of the key map to keep file order; a repeated key is listed each
    // time.
    for (size_t i = s->header + 1; i < s->end; ++i)
        if (m_lines[i].kind == Line::Entry && !m_lines[i].name.empty())
            names.push_back(m_lines[i].name);
    return names;
}

std::vector<std::u16string> IniDocument::SectionLines(const std::u16string& section) const
{
    std::vector<std::u16string> lines;
    const SectionIndex* s = FindSection(section);
    if (!s)
        return lines;
    // Unlike KeyNames, this keeps entries whose name is empty, such as "=x".
    for (size_t i = s->header + 1; i < s->end; ++i)
        if (m_lines[i].kind == Line::Entry)
            lines.push_back(TrimBlanks(m_lines[i].text));
    return lines;
}

void IniDocument::SetValue(const std::u16string& sectionIn, const std::u16string& keyIn, const std::u16string& value)
{
    std::u16string section = TrimBlanks(sectionIn);
    std::u16string key = TrimBlanks(keyIn);
    const SectionIndex* s = FindSection(section);
    if (!s) {
        // New lines go through ParseLine so that text, name and value agree.
        m_lines.push_back(ParseLine(u"[" + section + u"]"));
        m_lines.push_back(ParseLine(key + u"=" + value));
        Reindex();
        return;
    }
    auto it = s->keys.find(Upper(key));
    if (it != s->keys.end()) {
        Line& line = m_lines[it->second];
        // Reuses the key's spelling from the file, not the caller's. The right side is complete
        // before the assignment overwrites line.name.
        line = ParseLine(line.name + u"=" + value);
    } else {
        // After the section's last entry, so trailing blank lines and
        // comments stay between this section and the next.
        size_t at = s->header + 1;
        // With the header at 4, entries at 5 and 6, a blank at 7 and end 8, the new line goes in
        // at 7. Without entries it goes right below the header.
        for (size_t i = s->header + 1; i < s->end; ++i)
            if (m_lines[i].kind == Line::Entry)
                at = i + 1;
        m_lines.insert(m_lines.begin() + static_cast<long>(at), ParseLine(key + u"=" + value));
    }
    Reindex();
}

void IniDocument::DeleteKey(const std::u16string& section, const std::u16string& key)
{
    const SectionIndex* s = FindSection(section);
    if (!s)
        return;
    auto it = s->keys.find(Upper(TrimBlanks(key)));
    if (it == s->keys.end())
        return;
    m_lines.erase(m_lines.begin() + static_cast<long>(it->second));
    Reindex();
}

void IniDocument::DeleteSection(const std::u16string& section)
{
    const SectionIndex* s = FindSection(section);
    if (!s)
        return;
    // Comments and blank lines up to the next header go too, as end is exclusive.
    m_lines.erase(m_lines.begin() + static_cast<long>(s->header), m_lines.begin() + static_cast<long>(s->end));
    Reindex();
}
