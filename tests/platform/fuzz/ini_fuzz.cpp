// Fuzz target for the INI reader: the input is a settings file (UTF-16 with
// its mark, UTF-8 with its mark, or GBK), read through the document and
// through the profile functions with buffers of several sizes. Every result
// stays inside its buffer and is terminated there.
#include "ini_document.h"
#include "profile.h"
#include "temp_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// A result stays inside the buffer and ends in a NUL there; a list (from a
// buffer of two or more) ends in two, whether it was cut or not.
void ExpectInside(const char16_t* buffer, DWORD size, DWORD result, bool list)
{
    if (result >= size || buffer[result] != 0)
        std::abort();
    if (list && size >= 2) {
        bool whole = result > 0 && buffer[result - 1] == 0;
        bool cut = result + 1 < size && buffer[result + 1] == 0;
        if (!whole && !cut)
            std::abort();
    }
}

void ReadThroughProfile(const CString& path, const std::vector<std::u16string>& sections)
{
    for (DWORD size : {1u, 2u, 5u, 64u, 4096u}) {
        std::unique_ptr<char16_t[]> buffer(new char16_t[size]);
        DWORD n = GetPrivateProfileSectionNamesW(buffer.get(), size, path);
        ExpectInside(buffer.get(), size, n, true);
        for (size_t i = 0; i < sections.size() && i < 4; ++i) {
            const char16_t* section = sections[i].c_str();
            n = GetPrivateProfileSectionW(section, buffer.get(), size, path);
            ExpectInside(buffer.get(), size, n, true);
            n = GetPrivateProfileStringW(section, nullptr, u"", buffer.get(), size, path);
            ExpectInside(buffer.get(), size, n, true);
            n = GetPrivateProfileStringW(section, u"Key", u"default", buffer.get(), size, path);
            ExpectInside(buffer.get(), size, n, false);
            GetPrivateProfileIntW(section, u"Value", 7, path);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    IniDocument document = IniDocument::Parse(bytes);
    const std::vector<std::u16string> sections = document.SectionNames();
    for (const std::u16string& section : sections) {
        for (const std::u16string& key : document.KeyNames(section))
            if (!document.Value(section, key))
                std::abort(); // a key that is listed has a value
        document.SectionLines(section);
    }
    if (!sections.empty()) {
        document.SetValue(sections.front(), u"Added", u"value");
        document.DeleteKey(sections.back(), u"Key");
    }
    IniDocument::Parse(document.Serialize());

    // The profile functions read the file again whenever it changed on disk.
    // A new file each time: rewriting one in place makes the file system
    // write it out at once, which is slow.
    static TempFolder folder;
    const std::string name = "settings.ini";
    std::remove(folder.file(name).c_str());
    folder.write(name, bytes);
    ReadThroughProfile(folder.wideFile(name), sections);
    return 0;
}
