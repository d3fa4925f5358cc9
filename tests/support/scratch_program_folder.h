// A scratch program folder with a user's layer of its own over it, for tests
// of what a program reads from and writes into its program folder; both are
// in force while it lives, the layer for the processes the test starts too. write() puts a file into the installed folder, as
// it ships; own() puts one into the user's layer, as a run saved it; read()
// and exists() see a name as the programs do, the user's copy first.
#pragma once

#include "paths.h"
#include "temp_folder.h"
#include "textconv.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class ScratchProgramFolder {
public:
    explicit ScratchProgramFolder(TempFolder::Place place = TempFolder::Place::Disk) : m_program(place), m_user(place)
    {
        if (const char* old = std::getenv("OSTREL_DATA_DIR"))
            m_oldLayer = old;
        ::setenv("OSTREL_DATA_DIR", m_user.path().c_str(), 1);
        SetAppPathOverride(m_program.wide());
    }
    ~ScratchProgramFolder()
    {
        SetAppPathOverride(CString());
        if (m_oldLayer)
            ::setenv("OSTREL_DATA_DIR", m_oldLayer->c_str(), 1);
        else
            ::unsetenv("OSTREL_DATA_DIR");
    }
    ScratchProgramFolder(const ScratchProgramFolder&) = delete;
    ScratchProgramFolder& operator=(const ScratchProgramFolder&) = delete;

    // The installed folder, native (ending in "/") and as a client path.
    const std::string& path() const { return m_program.path(); }
    CString wide() const { return m_program.wide(); }
    std::string file(const std::string& name) const { return m_program.file(name); }
    CString wideFile(const std::string& name) const { return m_program.wideFile(name); }
    // The user's layer, native, ending in "/".
    const std::string& userLayer() const { return m_user.path(); }

    void write(const std::string& name, const std::string& bytes) const { Put(m_program, name, bytes); }
    void own(const std::string& name, const std::string& bytes) const { Put(m_user, name, bytes); }
    std::string read(const std::string& name) const
    {
        std::string bytes;
        ReadFileBytes(NativePath(wideFile(name)), bytes);
        return bytes;
    }
    bool exists(const std::string& name) const { return FileExists(wideFile(name)); }
    // A user who never ran the program: the layer emptied.
    void forgetUser() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_user.path()))
            std::filesystem::remove_all(entry.path());
    }

private:
    static void Put(const TempFolder& folder, const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
        folder.write(name, bytes);
    }

    TempFolder m_program;
    TempFolder m_user;
    std::optional<std::string> m_oldLayer;
};
