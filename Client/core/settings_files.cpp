#include "settings_files.h"

#include "paths.h"
#include "profile.h"

#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CString InProgramFolder(LPCWSTR file)
{
    return GetAppPath() + CString(file);
}

// Gives a missing or empty file the byte-order mark before a write, so the
// profile writer keeps it UTF-16.
void PrepareForWrite(const CString& path)
{
    struct stat st;
    if (::stat(NativePath(path).c_str(), &st) == 0 && st.st_size > 0)
        return;
    if (std::FILE* file = CSettingsFiles::CreateUnicodeIniFile(path))
        std::fclose(file);
}

// The value the file a write would change holds already: a save of what is
// there (the theme applied at start, the settings saved at exit) leaves the
// file alone. An installed file read through the user's layer does not
// count, so the write still makes the user's own copy.
bool HoldsAlready(const CString& path, LPCWSTR section, LPCWSTR key, const CString& value)
{
    if (!section || !key)
        return false;
    const std::string read = NativePath(path);
    const std::string installed = NativePath(GetAppPath());
    if (installed != UserLayerFolder() && read.compare(0, installed.size(), installed) == 0)
        return false;
    // A default that differs from the value tells an absent key from a held one.
    const CString absent = value + u"\x01";
    std::u16string buffer(static_cast<size_t>(value.GetLength()) + 2, u'\0');
    GetPrivateProfileStringW(section, key, absent, buffer.data(), static_cast<DWORD>(buffer.size()), path);
    return CString(buffer.c_str()) == value;
}

} // namespace

CSettingsFiles::CSettingsFiles() : m_settingsFile(kMainFile) {}

CString CSettingsFiles::GetIniString(LPCWSTR file, LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue)
{
    char16_t buffer[kMaxValueLength + 1] = {};
    GetPrivateProfileStringW(section, key, defaultValue ? defaultValue : u"", buffer, kMaxValueLength + 1,
                             InProgramFolder(file));
    return CString(buffer);
}

int CSettingsFiles::GetIniInt(LPCWSTR file, LPCWSTR section, LPCWSTR key, int defaultValue)
{
    return static_cast<int>(GetPrivateProfileIntW(section, key, defaultValue, InProgramFolder(file)));
}

BOOL CSettingsFiles::SetIniString(LPCWSTR file, LPCWSTR section, LPCWSTR key, LPCWSTR value)
{
    const CString path = InProgramFolder(file);
    // A line break would end the value and start a line of its own, so a
    // text from outside could add keys and sections to the file.
    CString oneLine(value ? value : u"");
    oneLine.Replace(u'\r', u' ');
    oneLine.Replace(u'\n', u' ');
    if (value && HoldsAlready(path, section, key, oneLine))
        return TRUE;
    if (value)
        PrepareForWrite(path);
    return WritePrivateProfileStringW(section, key, value ? oneLine.GetString() : nullptr, path);
}

BOOL CSettingsFiles::SetIniInt(LPCWSTR file, LPCWSTR section, LPCWSTR key, int value)
{
    return SetIniString(file, section, key, CString(FormatText(u"%d", value)));
}

std::FILE* CSettingsFiles::CreateUnicodeIniFile(const CString& path)
{
    const int fd = ::open(NativeModifyPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "r+b");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    if (std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) == 0) {
        static const unsigned char kMark[2] = {0xFF, 0xFE};
        if (std::fwrite(kMark, 1, 2, file) != 2 || std::fflush(file) != 0) {
            std::fclose(file);
            return nullptr;
        }
    }
    std::rewind(file);
    return file;
}

void CSettingsFiles::EnsureSettingsFile(LPCWSTR file)
{
    const CString path = InProgramFolder(file);
    if (FileExists(path))
        return;
    if (std::FILE* created = CreateUnicodeIniFile(path))
        std::fclose(created);
}

CString CSettingsFiles::GetSettingsFile() const
{
    std::lock_guard<CCriticalSection> lock(m_settingsLock);
    return m_settingsFile;
}

void CSettingsFiles::SetSettingsFile(const CString& file)
{
    std::lock_guard<CCriticalSection> lock(m_settingsLock);
    m_settingsFile = file;
}
