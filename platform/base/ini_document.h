// One INI file in memory: its lines as read (comments and layout survive a
// write) and an index of sections and keys, compared without case.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class IniDocument {
public:
    enum class Encoding { Ansi, Utf16Le, Utf8Bom };

    static IniDocument Parse(const std::string& bytes);
    std::string Serialize() const;

    Encoding encoding() const { return m_encoding; }

    // The value as stored: trimmed, one pair of enclosing quotes removed.
    std::optional<std::u16string> Value(const std::u16string& section, const std::u16string& key) const;
    std::vector<std::u16string> SectionNames() const;
    std::vector<std::u16string> KeyNames(const std::u16string& section) const;
    // "key=value" lines of a section, as written in the file.
    std::vector<std::u16string> SectionLines(const std::u16string& section) const;

    void SetValue(const std::u16string& section, const std::u16string& key, const std::u16string& value);
    void DeleteKey(const std::u16string& section, const std::u16string& key);
    void DeleteSection(const std::u16string& section);

private:
    struct Line {
        enum Kind { Other, Section, Entry } kind = Other;
        std::u16string text; // the whole line as it stands in the file
        std::u16string name; // section or key name, trimmed
        std::u16string value; // entry value, trimmed
    };
    struct SectionIndex {
        size_t header = 0;
        size_t end = 0; // one past the section's last line
        std::unordered_map<std::u16string, size_t> keys; // upper-cased key -> line
    };

    static Line ParseLine(const std::u16string& text);
    void Reindex();
    const SectionIndex* FindSection(const std::u16string& section) const;

    Encoding m_encoding = Encoding::Ansi;
    std::vector<Line> m_lines;
    std::unordered_map<std::u16string, SectionIndex> m_sections; // upper-cased name -> first such section
    std::vector<std::u16string> m_sectionOrder;
};
