// A scratch program folder for the client core's tests: the program folder
// points at it for the test's lifetime, with the data folders start-up
// creates, and the desktop's autostart folder is redirected into it.
#pragma once

#include "cstring_print.h"
#include "paths.h"
#include "temp_folder.h"
#include "textconv.h"

#include <cstdlib>
#include <string>

class ProgramFolder {
public:
    explicit ProgramFolder(bool withDataFolders = true)
    {
        SetAppPathOverride(m_folder.wide());
        if (withDataFolders)
            CreateDirectoryPath(m_folder.wide() + u"Config");
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_hadConfigHome = old != nullptr;
        m_oldConfigHome = old ? old : "";
        setenv("XDG_CONFIG_HOME", (m_folder.path() + "xdg").c_str(), 1);
    }
    ~ProgramFolder()
    {
        SetAppPathOverride(CString());
        if (m_hadConfigHome)
            setenv("XDG_CONFIG_HOME", m_oldConfigHome.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const TempFolder& folder() const { return m_folder; }
    std::string path(const std::string& name) const { return m_folder.file(name); }

    // A UTF-16LE file with the byte-order mark; lines end in CR LF.
    void writeUtf16(const std::string& name, const std::u16string& text, bool mark = true) const
    {
        std::string bytes = mark ? std::string("\xFF\xFE", 2) : std::string();
        for (char16_t c : text) {
            if (c == u'\n') {
                bytes += std::string("\r\0", 2);
            }
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        write(name, bytes);
    }
    void write(const std::string& name, const std::string& bytes) const
    {
        const size_t slash = name.rfind('/');
        if (slash != std::string::npos)
            CreateDirectoryTree(CString(Utf8ToWide(m_folder.path() + name.substr(0, slash))));
        m_folder.write(name, bytes);
    }
    std::string read(const std::string& name) const { return m_folder.read(name); }
    bool startsWithMark(const std::string& name) const { return read(name).rfind("\xFF\xFE", 0) == 0; }

private:
    TempFolder m_folder;
    bool m_hadConfigHome = false;
    std::string m_oldConfigHome;
};
