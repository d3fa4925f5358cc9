/*
 * Builds the path and text of one desktop entry from the environment and the running program, then
 * writes or unlinks that file. Setting and removing share AutostartEntryPath, so the same name and
 * environment lead to the same file, and an empty path makes both fail before anything is written
 * or removed.
 */
#include "autostart.h"

#include "paths.h"
#include "textconv.h"

#include <cerrno>
#include <cstdlib>
#include <limits.h>
#include <unistd.h>

namespace {

std::string ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative value such as "conf" is skipped in favour of HOME, so the result does not depend
    // on the working directory.
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config";
    return {};
}

std::string RunningExecutable()
{
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    // readlink adds no terminator, so the string is built from the returned length.
    return std::string(buffer, static_cast<size_t>(n));
}

// One argument of an Exec line: quoted when it holds a reserved character,
// with the desktop-entry string escapes applied on top.
std::string ExecArgument(const std::string& arg)
{
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string out;
    // An empty argument takes the quoted branch too; bare, it would vanish from the line.
    if (!arg.empty() && arg.find_first_of(reserved) == std::string::npos) {
        out = arg;
    } else {
        out = "\"";
        for (char c : arg) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                out += '\\';
            out += c;
        }
        out += '"';
    }
    // Second layer, over the quotes: $ became \$ above and is stored as \\$, while % doubles
    // because a single one starts a field code.
    std::string escaped;
    for (char c : out) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '%')
            escaped += "%%";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

std::string AutostartEntryPath(const CString& name)
{
    const std::string home = ConfigHome();
    // A slash in the name would put the entry in another folder.
    if (home.empty() || name.IsEmpty() || name.Find(u'/') >= 0)
        return {};
    return home + "/autostart/" + WideToUtf8(name.str()) + ".desktop";
}

BOOL SetAutostartEntry(const CString& name, const std::vector<CString>& arguments)
{
    const std::string path = AutostartEntryPath(name);
    const std::string program = RunningExecutable();
    if (path.empty() || program.empty())
        return FALSE;
    std::string exec = ExecArgument(program);
    for (const CString& arg : arguments)
        exec += " " + ExecArgument(WideToUtf8(arg.str()));
    const std::string entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=" + WideToUtf8(name.str()) + "\n"
                              "Exec=" + exec + "\n"
                              "X-GNOME-Autostart-enabled=true\n";
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!CreateDirectoryTree(CString(Utf8ToWide(folder))))
        return FALSE;
    return WriteFileAtomic(path, entry) ? TRUE : FALSE;
}

BOOL RemoveAutostartEntry(const CString& name)
{
    const std::string path = AutostartEntryPath(name);
    if (path.empty())
        return FALSE;
    // An entry that is already absent counts as removed.
    return (::unlink(path.c_str()) == 0 || errno == ENOENT) ? TRUE : FALSE;
}
