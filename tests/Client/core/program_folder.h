// A scratch program folder for the client core's tests: the program folder
// points at it for the test's lifetime, with a user's layer of its own over
// it and the data folders start-up creates, and the desktop's settings
// folder is one of its own. write() puts files into the installed folder;
// read() reads as the programs do, the user's copy first.
#pragma once

#include "cstring_print.h"
#include "paths.h"
#include "temp_folder.h"
#include "textconv.h"

#include <cstdlib>
#include <filesystem>
#include <string>

class ProgramFolder {
public:
    explicit ProgramFolder(bool withDataFolders = true)
    {
        SetAppPathOverride(m_folder.wide());
        SetUserLayerOverride(m_user.path());
        if (withDataFolders)
            CreateDirectoryPath(m_folder.wide() + u"Config");
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_hadConfigHome = old != nullptr;
        m_oldConfigHome = old ? old : "";
        setenv("XDG_CONFIG_HOME", m_desktop.path().c_str(), 1);
    }
    ~ProgramFolder()
    {
        SetAppPathOverride(CString());
        SetUserLayerOverride("");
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
        std::filesystem::create_directories(std::filesystem::path(m_folder.path() + name).parent_path());
        m_folder.write(name, bytes);
    }
    std::string read(const std::string& name) const
    {
        std::string bytes;
        ReadFileBytes(NativePath(m_folder.wide() + CString(Utf8ToWide(name))), bytes);
        return bytes;
    }
    // The user's layer (native, ending in "/").
    const std::string& userLayer() const { return m_user.path(); }
    // A file of the desktop's settings folder (XDG_CONFIG_HOME), native.
    std::string desktopFile(const std::string& name) const { return m_desktop.file(name); }
    bool startsWithMark(const std::string& name) const { return read(name).rfind("\xFF\xFE", 0) == 0; }

private:
    TempFolder m_folder;
    TempFolder m_user;
    TempFolder m_desktop;
    bool m_hadConfigHome = false;
    std::string m_oldConfigHome;
};
