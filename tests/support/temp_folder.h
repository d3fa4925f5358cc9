// A fresh folder under the system temporary folder, removed with its contents
// when the test ends.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "paths.h"
#include "textconv.h"

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = "/tmp/ostrel-test-XXXXXX";
        char* made = mkdtemp(pattern.data());
        m_path = made ? std::string(made) + "/" : std::string("/tmp/");
    }
    ~TempFolder() { DeleteTree(CString(Utf8ToWide(m_path))); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Native path, ending in "/".
    const std::string& path() const { return m_path; }
    // The same as a client path (UTF-16).
    CString wide() const { return CString(Utf8ToWide(m_path)); }
    std::string file(const std::string& name) const { return m_path + name; }
    CString wideFile(const std::string& name) const { return CString(Utf8ToWide(m_path + name)); }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(m_path + name, std::ios::binary);
        out << bytes;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(m_path + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};
