/*
 * Judges a file by three tests in turn: the name it is installed under, the installed file it
 * replaces, and its own first bytes. CanRun stops at the first yes, so the name test, which opens
 * no file, comes first.
 */
#include "program_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program folder's programs, which carry no suffix.
constexpr const char16_t* kProgramNames[] = {u"Lanmoor", u"update", u"Tambor"};
// What loaders, shells, interpreters and desktops run.
constexpr const char16_t* kRunnableSuffixes[] = {
    u".exe", u".dll", u".so",  u".sh",   u".bash", u".zsh",     u".ksh", u".csh", u".py",
    u".pl",  u".rb",  u".run", u".jar",  u".bat",  u".cmd",     u".com", u".desktop", u".appimage",
};

bool StartsAsProgram(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[4] = {};
    // A short file gives a smaller n: two bytes are enough for "#!", but ELF needs all four. A
    // failed read gives -1 and matches neither.
    ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return (n == 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') ||
           (n >= 2 && head[0] == '#' && head[1] == '!');
}

bool IsProgramName(const CString& name)
{
    // The later slash of either kind wins: "/lib/libCarrow.so" gives cut 4 and the leaf
    // "libCarrow.so". With no slash cut is -1 and the leaf is the whole name.
    int cut = name.ReverseFind(u'/') > name.ReverseFind(u'\\') ? name.ReverseFind(u'/') : name.ReverseFind(u'\\');
    CString leaf = name.Mid(cut + 1);
    for (const char16_t* program : kProgramNames)
        if (leaf.CompareNoCase(program) == 0)
            return true;
    CString lower = leaf;
    lower.MakeLower();
    for (const char16_t* suffix : kRunnableSuffixes) {
        int n = static_cast<int>(WideLength(suffix));
        if (lower.GetLength() > n && lower.Right(n) == suffix)
            return true;
    }
    return lower.Find(u".so.") > 0; // libCarrow.so.1
}

} // namespace

bool CanRun(const CString& name, const std::string& newPath, const std::string& installedPath)
{
    if (IsProgramName(name))
        return true;
    struct stat installed;
    if (!installedPath.empty() && ::stat(installedPath.c_str(), &installed) == 0 && S_ISREG(installed.st_mode) &&
        ((installed.st_mode & 0111) != 0 || StartsAsProgram(installedPath)))
        return true;
    return StartsAsProgram(newPath);
}
