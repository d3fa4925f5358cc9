/*
 * Ties the zwlive scheme to the link helper in the user's desktop files, and undoes it.
 * RegisterLinkHandler makes the folders and writes the desktop entry before the default that names
 * it; UnregisterLinkHandler takes the default out first and then deletes the entry. The contents
 * are built by functions that work on strings alone, apart from the file access. A file that
 * already holds the wanted bytes is not written again.
 */
#include "link_registration.h"

#include "paths.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace skelder {

namespace {

constexpr char kSchemeKey[] = "x-scheme-handler/zwlive";
constexpr char kDefaultsSection[] = "[Default Applications]";

// Newlines are not in the set because callers pass single lines; "\r" is, so lines with CRLF
// endings compare equal too. Blanks alone give an empty text.
std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool IsSchemeLine(const std::string& line, std::string* value)
{
    size_t eq = line.find('=');
    if (eq == std::string::npos || Trim(line.substr(0, eq)) != kSchemeKey)
        return false;
    if (value)
        *value = Trim(line.substr(eq + 1));
    return true;
}

// The folder from the variable when it names an absolute path, else $HOME's.
std::string XdgFolder(const char* variable, const char* underHome)
{
    const char* value = std::getenv(variable);
    // A relative path in the variable is ignored as if it were unset.
    if (value && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return {};
    return std::string(home) + "/" + underHome;
}

bool MakeFolders(const std::string& folder)
{
    // Starting at 1 passes over the leading "/". For "/a/b" the folders made are "/a" at i = 2 and
    // "/a/b" at i = 4, parents first, as mkdir needs them.
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i != folder.size() && folder[i] != '/')
            continue;
        const std::string part = folder.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {};
    // EEXIST is also what mkdir reports when a plain file has the name, so the end result is
    // checked to be a folder.
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WriteIfChanged(const std::string& path, const std::string& bytes)
{
    std::string old;
    // A file that cannot be read counts as different and is written.
    if (ReadFileBytes(path, old) && old == bytes)
        return true;
    return WriteFileAtomic(path, bytes);
}

} // namespace

std::string DesktopExecProgram(const std::string& path)
{
    // A line break would end the Exec line early and let the rest of the path stand as a line of
    // its own.
    if (path.empty() || path.find_first_of("\n\r", 0) != std::string::npos || path.find('\0') != std::string::npos)
        return {};
    std::string doubled;
    for (char c : path) {
        doubled += c;
        if (c == '%')
            doubled += '%';
    }
    // "%" is in the list too, so a path that holds one goes on to the quoting, and what returns
    // here is the path unchanged.
    if (path.find_first_of(" \t\"'\\><~|&;$*?#()`%") == std::string::npos)
        return doubled;
    // Inside quotes \ " ` $ take a backslash; the value's own escaping then
    // doubles every backslash.
    std::string quoted = "\"";
    // A "$" comes out as two backslashes and "$": reading the value halves the backslashes, and
    // the quoting rule then takes the one left. A backslash becomes four for the same reason, four
    // to two to one.
    for (char c : doubled) {
        if (c == '\\')
            quoted += "\\\\\\\\";
        else if (c == '"' || c == '`' || c == '$')
            quoted += std::string("\\\\") + c;
        else
            quoted += c;
    }
    return quoted + "\"";
}

std::string LinkDesktopEntry(const std::string& helperPath)
{
    const std::string program = DesktopExecProgram(helperPath);
    if (program.empty())
        return {};
    // "%u" hands over a single link, which fits the one argument the helper's main insists on. It
    // stands outside the quoted program, where its "%" must not be doubled.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Ostrel link\n"
           "Exec=" + program + " %u\n"
           "MimeType=" + std::string(kSchemeKey) + ";\n"
           "NoDisplay=true\n"
           "Terminal=false\n";
}

std::string MimeAppsWithLinkDefault(const std::string& existing, bool set)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // A newline at the end of the text adds no empty line, and a last line without one is still
    // kept.
    while (start < existing.size()) {
        size_t end = existing.find('\n', start);
        if (end == std::string::npos)
            end = existing.size();
        lines.push_back(existing.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> out;
    bool inDefaults = false, sawDefaults = false;
    size_t insertAt = std::string::npos;
    for (const std::string& line : lines) {
        const std::string trimmed = Trim(line);
        if (!trimmed.empty() && trimmed[0] == '[') {
            // Any other section header ends the defaults, so the same key under another section is
            // left alone.
            inDefaults = trimmed == kDefaultsSection;
            if (inDefaults) {
                sawDefaults = true;
                out.push_back(line);
                // Marks the place after the section's last line that is not blank, at first right
                // after its header. A new entry thus goes before the blank lines that part the
                // section from the next.
                insertAt = out.size();
                continue;
            }
        }
        std::string value;
        // Setting drops each earlier default for the scheme, so one remains after the insertion.
        // Removing drops only a line that names this entry and keeps another handler the user
        // chose.
        if (inDefaults && IsSchemeLine(line, &value) && (set || value == kLinkEntryName))
            continue;
        out.push_back(line);
        if (inDefaults && !trimmed.empty())
            insertAt = out.size();
    }
    if (set) {
        const std::string entry = std::string(kSchemeKey) + "=" + kLinkEntryName;
        if (sawDefaults) {
            out.insert(out.begin() + static_cast<long>(insertAt), entry);
        } else {
            // A new section is parted from the text before it by one blank line, unless the file
            // is empty or already ends in one.
            if (!out.empty() && !Trim(out.back()).empty())
                out.push_back("");
            out.push_back(kDefaultsSection);
            out.push_back(entry);
        }
    }
    std::string text;
    for (const std::string& line : out)
        text += line + "\n";
    return text;
}

bool LinkRegistrationPaths(std::string& entryPath, std::string& mimeAppsPath)
{
    const std::string data = XdgFolder("XDG_DATA_HOME", ".local/share");
    const std::string config = XdgFolder("XDG_CONFIG_HOME", ".config");
    // Checked before either output is assigned, so on false the caller's strings are unchanged.
    if (data.empty() || config.empty())
        return false;
    entryPath = data + "/applications/" + kLinkEntryName;
    mimeAppsPath = config + "/mimeapps.list";
    return true;
}

bool RegisterLinkHandler(const std::string& helperPath)
{
    std::string entryPath, mimeAppsPath;
    const std::string entry = LinkDesktopEntry(helperPath);
    if (entry.empty() || !LinkRegistrationPaths(entryPath, mimeAppsPath))
        return false;
    if (!MakeFolders(entryPath.substr(0, entryPath.rfind('/'))) ||
        !MakeFolders(mimeAppsPath.substr(0, mimeAppsPath.rfind('/'))))
        return false;
    std::string mimeApps;
    ReadFileBytes(mimeAppsPath, mimeApps);
    return WriteIfChanged(entryPath, entry) && WriteIfChanged(mimeAppsPath, MimeAppsWithLinkDefault(mimeApps, true));
}

bool UnregisterLinkHandler()
{
    std::string entryPath, mimeAppsPath;
    if (!LinkRegistrationPaths(entryPath, mimeAppsPath))
        return false;
    std::string mimeApps;
    bool ok = true;
    // A mimeapps.list that cannot be read leaves no default to take out, and is not counted as a
    // failure.
    if (ReadFileBytes(mimeAppsPath, mimeApps))
        ok = WriteIfChanged(mimeAppsPath, MimeAppsWithLinkDefault(mimeApps, false));
    // Runs even when the default could not be rewritten; an entry that is already gone counts as
    // removed.
    if (::unlink(entryPath.c_str()) != 0 && errno != ENOENT)
        ok = false;
    return ok;
}

} // namespace skelder
