// A fresh folder under the system temporary folder, removed with its contents
// when the test ends.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "paths.h"
#include "textconv.h"

class TempFolder {
public:
    // InMemory: for tests that make and remove thousands of files, whose
    // metadata work alone takes seconds on a busy disk. It uses the system's
    // memory file system when that is writable, allows programs to run and has
    // room, else the temporary folder.
    enum class Place { Disk, InMemory };

    explicit TempFolder(Place place = Place::Disk)
    {
        std::string base = place == Place::InMemory && MemoryFolderUsable() ? "/dev/shm/" : "/tmp/";
        std::string pattern = base + "ostrel-test-XXXXXX";
        char* made = mkdtemp(pattern.data());
        m_path = made ? std::string(made) + "/" : base;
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
        std::ostringstream bytes; // whole, not a character at a time: this is in every polling loop
        if (in)
            bytes << in.rdbuf();
        return bytes.str();
    }

private:
    static bool MemoryFolderUsable()
    {
        struct statvfs fs{};
        return ::statvfs("/dev/shm", &fs) == 0 && !(fs.f_flag & (ST_RDONLY | ST_NOEXEC)) &&
               ::access("/dev/shm", W_OK) == 0 &&
               static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize >= (512ull << 20);
    }

    std::string m_path;
};
