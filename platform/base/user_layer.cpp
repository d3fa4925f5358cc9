/*
 * Lays a per-user folder over the installed program folder, so that one relative name can be
 * served from either. Locate turns a native path into a Place, from which the lookups, ReadPath,
 * WritePath, Hide and List work. Names are matched without regard to case, the user's folder
 * first; a list of deleted names keeps installed entries out of sight. Hide rewrites that list
 * under a file lock, and readers use a cache checked against the file's stat data. The folder
 * override and the cache have separate mutexes.
 */
#include "user_layer.h"

#include "cstring.h"
#include "folder_listing.h"
#include "paths.h"
#include "textconv.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace layer {

namespace {

// The installed names the user deleted, one relative name a line, at the top
// of the layer; the lock file serialises the processes that add to it.
constexpr char kHiddenList[] = ".deleted";
constexpr char kHiddenLock[] = ".deleted.lock";

std::mutex g_lock;      // the override
std::mutex g_listLock;  // the hidden names' cache
std::string& g_userOverride = *new std::string; // never destroyed, as the cache below
std::atomic<bool> g_writesReachInstalled{false};

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return {};
}

// Empty parts are dropped, so "a//b/" gives "a" and "b".
std::vector<std::string> Split(const std::string& rel)
{
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= rel.size()) {
        size_t next = rel.find('/', pos);
        if (next == std::string::npos)
            next = rel.size();
        if (next > pos)
            parts.push_back(rel.substr(pos, next - pos));
        pos = next + 1;
    }
    return parts;
}

// root + rel as it exists, each part matched without regard to case.
std::optional<std::string> Match(const std::string& root, const std::string& rel)
{
    // The exact spelling is tried first, which spares the search through each folder on the way.
    if (Exists(root + rel))
        return root + rel;
    std::string path = root;
    for (const std::string& part : Split(rel)) {
        auto found = listing::FindNoCase(path, part);
        if (!found)
            return std::nullopt;
        path += *found + "/";
    }
    // Each round leaves a trailing "/", which is taken off the finished name. Callers deal with an
    // empty rel beforehand; here it would cost root its own slash.
    path.pop_back();
    return path;
}

// The list's parsed names with the path, inode, size and modification time they were read under; a
// difference in any of these makes them stale.
struct HiddenNames {
    std::string file;
    ino_t ino = 0;
    off_t size = -1;
    long long mtimeNs = -1;
    std::vector<std::u16string> names;
};

// A hidden name covers itself and what lies below it. "Data/Maps" covers "data/maps/a.txt", but
// not "Data/Maps2", where the character after the prefix is not a slash.
bool Covers(const std::u16string& hidden, const std::u16string& rel)
{
    return rel.size() >= hidden.size() && EqualsNoCase(std::u16string_view(rel).substr(0, hidden.size()), hidden) &&
           (rel.size() == hidden.size() || rel[hidden.size()] == u'/');
}

std::vector<std::u16string> ParseNames(const std::string& bytes)
{
    std::vector<std::u16string> names;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        if (end > pos)
            names.push_back(Utf8ToWide(bytes.substr(pos, end - pos)));
        pos = end + 1;
    }
    return names;
}

// The hidden names of the layer, read again whenever the file changed.
std::vector<std::u16string> HiddenList(const std::string& user)
{
    static HiddenNames* cache = new HiddenNames; // used while globals are torn down
    const std::string file = user + kHiddenList;
    struct stat st;
    std::lock_guard<std::mutex> g(g_listLock);
    // No list means nothing is hidden. Clearing the file name forces a fresh read once a list
    // appears.
    if (::stat(file.c_str(), &st) != 0) {
        cache->file.clear();
        cache->names.clear();
        return {};
    }
    const long long mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    // The stat data is taken before the read. If the file changes in between, the stored stamp is
    // the older one and the next call reads again.
    if (cache->file != file || cache->ino != st.st_ino || cache->size != st.st_size || cache->mtimeNs != mtime) {
        std::string bytes;
        ReadFileBytes(file, bytes);
        cache->file = file;
        cache->ino = st.st_ino;
        cache->size = st.st_size;
        cache->mtimeNs = mtime;
        cache->names = ParseNames(bytes);
    }
    return cache->names;
}

bool MakeTree(const std::string& folder, mode_t mode)
{
    // Makes each prefix in turn: "/a/b" tries "/a", then "/a/b". An existing entry is accepted on
    // the way, even if it is no folder, hence the final check.
    for (size_t i = 1; i <= folder.size(); ++i)
        if (i == folder.size() || folder[i] == '/')
            if (::mkdir(folder.substr(0, i).c_str(), mode) != 0 && errno != EEXIST)
                return false;
    return IsDirectory(folder);
}

// rel spelled as the layers spell it: each part as the user's layer has it,
// else as the installed folder has it, else as written.
std::string Spelled(const Place& p)
{
    std::string user = p.user, installed = p.installed, out;
    bool inUser = IsDirectory(user), inInstalled = IsDirectory(installed);
    // Walks both trees one part at a time. With no user copy and an installed "Data/Maps",
    // "data/maps/new.txt" becomes "Data/Maps/new.txt"; the last part is in neither, so it stays as
    // written.
    for (const std::string& part : Split(p.rel)) {
        std::optional<std::string> u = inUser ? (Exists(user + part) ? part : listing::FindNoCase(user, part)) : std::nullopt;
        std::optional<std::string> i =
            !u && inInstalled ? (Exists(installed + part) ? part : listing::FindNoCase(installed, part)) : std::nullopt;
        const std::string name = u ? *u : (i ? *i : part);
        inUser = u && IsDirectory(user + name);
        inInstalled = i && IsDirectory(installed + name);
        user += name + "/";
        installed += name + "/";
        out += (out.empty() ? "" : "/") + name;
    }
    return out;
}

std::string Parent(const std::string& rel)
{
    size_t slash = rel.rfind('/');
    return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

// Makes the layer's folders above the spelled name that either layer shows.
void MakeParents(const Place& p, const std::string& spelled)
{
    // The layer's own root may be missing altogether and is made private to the user. The trailing
    // slash is cut because MakeTree treats the end of the string as the last folder.
    if (!MakeTree(p.user.substr(0, p.user.size() - 1), 0700))
        return;
    std::string sofar;
    const std::vector<std::string> parts = Split(spelled);
    // Stops short of the last part, which is the entry itself and not a folder above it.
    for (size_t k = 0; k + 1 < parts.size(); ++k) {
        sofar += (sofar.empty() ? "" : "/") + parts[k];
        const std::string mine = p.user + sofar;
        if (IsDirectory(mine))
            continue;
        Place above{p.installed, p.user, sofar};
        auto installed = FindInstalled(above);
        // A folder is mirrored only where the installed side shows one. At the first that is
        // absent, or was deleted by the user, the walk ends, so a write does not bring a deleted
        // folder back.
        if (!installed || !IsDirectory(*installed) || Hidden(above) || ::mkdir(mine.c_str(), 0777) != 0)
            return;
    }
}

// The copy takes over the permission bits and gains write permission for the owner, so that a
// read-only installed file can be changed once it is in the layer.
bool CopyFileInto(const std::string& from, const std::string& to)
{
    std::string bytes;
    struct stat st;
    if (::stat(from.c_str(), &st) != 0 || !ReadFileBytes(from, bytes) || !WriteFileAtomic(to, bytes))
        return false;
    ::chmod(to.c_str(), (st.st_mode & 07777) | S_IWUSR);
    return true;
}

} // namespace

// The override wins, then the two environment variables, then the home folder, with a per-user
// name under /tmp as the last resort. Relative values in the environment are passed over. The
// result ends in "/", which the concatenations elsewhere depend on.
std::string UserFolder()
{
    {
        std::lock_guard<std::mutex> g(g_lock);
        if (!g_userOverride.empty())
            return g_userOverride;
    }
    if (const char* own = std::getenv("OSTREL_DATA_DIR"); own && own[0] == '/')
        return WithSlash(own);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return WithSlash(xdg) + "ostrel/";
    const std::string home = HomeFolder();
    if (!home.empty())
        return WithSlash(home) + ".local/share/ostrel/";
    return "/tmp/ostrel-data-" + std::to_string(::getuid()) + "/";
}

void SetUserFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> g(g_lock);
    // An empty folder stays empty and so switches the override off again.
    g_userOverride = WithSlash(folder);
}

bool WritesReachInstalled() { return g_writesReachInstalled; }

void SetWritesReachInstalled(bool on) { g_writesReachInstalled = on; }

std::optional<Place> Locate(const std::string& native)
{
    const std::string installed = InstalledFolder();
    const std::string user = UserFolder();
    // With both folders the same there is nothing to lay over, and paths are used as they are.
    if (installed.empty() || installed == user)
        return std::nullopt;
    // The second test accepts the folder itself written without its final slash.
    const auto within = [&native](const std::string& folder) {
        return native.compare(0, folder.size(), folder) == 0 || native + "/" == folder;
    };
    // The layer may lie inside the program folder, so it is tested first; otherwise its own files
    // would be mapped into the layer once more.
    if (within(user) || !within(installed))
        return std::nullopt;
    // The name's parts, with "." and ".." worked out; one that climbs out of
    // the program folder leaves the path outside it.
    std::vector<std::string> parts;
    for (const std::string& part : Split(native.size() > installed.size() ? native.substr(installed.size()) : "")) {
        if (part == ".")
            continue;
        // "Data/../Maps/a.txt" ends up as "Maps/a.txt", while a leading ".." has nothing to take
        // back and gives nullopt.
        if (part == "..") {
            if (parts.empty())
                return std::nullopt;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    Place p{installed, user, {}};
    for (const std::string& part : parts)
        p.rel += (p.rel.empty() ? "" : "/") + part;
    return p;
}

void MakeUserParents(const std::string& native)
{
    const std::string installed = InstalledFolder();
    const std::string user = UserFolder();
    if (installed.empty() || installed == user || native.compare(0, user.size(), user) != 0)
        return;
    // For the layer "/u/" and the path "/u/a/b" this leaves "a/b", and MakeParents then considers
    // "a" alone.
    const std::string rel = native.substr(user.size());
    MakeParents(Place{installed, user, rel}, rel);
}

std::optional<std::string> FindUser(const Place& p)
{
    if (p.rel.empty())
        return IsDirectory(p.user) ? std::optional<std::string>(p.user) : std::nullopt;
    return Match(p.user, p.rel);
}

std::optional<std::string> FindInstalled(const Place& p)
{
    if (p.rel.empty())
        return p.installed;
    return Match(p.installed, p.rel);
}

// Tells only whether the installed entry is covered by the list; a user's copy of the same name
// still counts, as ReadPath shows by looking for it first.
bool Hidden(const Place& p)
{
    if (p.rel.empty())
        return false;
    const std::u16string rel = Utf8ToWide(p.rel);
    for (const std::u16string& hidden : HiddenList(p.user))
        if (Covers(hidden, rel))
            return true;
    return false;
}

std::string ReadPath(const Place& p)
{
    if (p.rel.empty())
        return p.installed;
    if (auto mine = FindUser(p))
        return *mine;
    if (auto installed = FindInstalled(p); installed && !Hidden(p))
        return *installed;
    // Both flags are off, so a read of a missing name creates no folders and copies nothing.
    return WritePath(p, false, false);
}

std::string WritePath(const Place& p, bool makeFolders, bool copyUp)
{
    if (p.rel.empty())
        return WritesReachInstalled() ? p.installed : p.user;
    // An existing copy in the layer is written in place, even when writes may reach the installed
    // folder.
    if (auto mine = FindUser(p))
        return *mine;
    const bool hidden = Hidden(p);
    if (WritesReachInstalled() && !hidden) {
        if (auto installed = FindInstalled(p))
            return *installed;
        // Into the installed folder, unless the nearest folder above that
        // exists is one only the user's layer has.
        for (std::string above = Parent(p.rel);; above = Parent(above)) {
            Place folder{p.installed, p.user, above};
            if (auto found = FindInstalled(folder); found && IsDirectory(*found) && !Hidden(folder)) {
                // With "Data" installed and "Data/new/a.txt" wanted, the search climbs from
                // "Data/new" to "Data". The parts from index 1 on are then appended to the folder
                // found, giving ".../Data/new/a.txt". makeFolders and copyUp play no part on this
                // way out.
                const std::vector<std::string> parts = Split(Spelled(p));
                std::string path = WithSlash(*found);
                for (size_t k = Split(above).size(); k < parts.size(); ++k)
                    path += parts[k] + (k + 1 < parts.size() ? "/" : "");
                return path;
            }
            // A folder that exists only in the layer draws the new file there. The empty name must
            // also end the loop, since the parent of an empty name is empty again.
            if (auto mine = FindUser(folder); (mine && !above.empty()) || above.empty())
                break;
        }
    }
    const std::string spelled = Spelled(p);
    const std::string target = p.user + spelled;
    // The folders come first, because the copy below needs a place to go.
    if (makeFolders)
        MakeParents(p, spelled);
    // A hidden file is not copied up: its old content would reappear under a name the user had
    // deleted.
    if (copyUp && !hidden)
        if (auto installed = FindInstalled(p); installed && !IsDirectory(*installed))
            CopyFileInto(*installed, target);
    return target;
}

// Adds the name to the list and leaves a copy in the user's layer alone. ReadPath would go on
// returning that copy, so removing it is up to the caller.
bool Hide(const Place& p)
{
    if (p.rel.empty() || !MakeTree(p.user.substr(0, p.user.size() - 1), 0700))
        return false;
    const int lock = ::open((p.user + kHiddenLock).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0)
        return false;
    // Held from before the read until after the write, so that two processes, or two threads with
    // their own descriptors, cannot lose each other's additions. A signal merely restarts the
    // wait.
    while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string bytes;
    // Read from the file and not from the cache, since the new list must build on what is there
    // under the lock.
    ReadFileBytes(p.user + kHiddenList, bytes);
    const std::u16string rel = Utf8ToWide(p.rel);
    std::string kept;
    bool already = false;
    // Hiding "Data" when "Data/Maps/a.txt" is listed drops the longer name and leaves "Data". If
    // "Data" was listed already, the file is not rewritten.
    for (const std::u16string& name : ParseNames(bytes)) {
        if (Covers(name, rel))
            already = true;
        if (!Covers(rel, name)) // what lies below is covered by the new name
            kept += WideToUtf8(name) + "\n";
    }
    bool ok = already || WriteFileAtomic(p.user + kHiddenList, kept + p.rel + "\n");
    ::close(lock);
    return ok;
}

std::vector<std::string> List(const Place& p)
{
    // Folded to lower case, so that "Map.ini" and "map.ini" count as one entry.
    const auto key = [](const std::string& name) {
        std::u16string folded = Utf8ToWide(name);
        for (char16_t& c : folded)
            c = ToLowerChar(c);
        return folded;
    };
    const std::vector<std::u16string> hidden = HiddenList(p.user);
    // Listed names are relative to the program folder, so an entry "a.txt" of "Data" has to be
    // tested as "Data/a.txt".
    const std::u16string below = p.rel.empty() ? std::u16string() : Utf8ToWide(p.rel) + u"/";
    std::vector<std::string> names;
    std::unordered_set<std::u16string> seen;
    const auto add = [&](const std::string& folder, bool installed) {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return;
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            // The list and its lock file exist at the top of the layer only; the same names deeper
            // down are ordinary entries.
            if (!installed && p.rel.empty() && (name == kHiddenList || name == kHiddenLock))
                continue;
            if (installed) {
                const std::u16string rel = below + Utf8ToWide(name);
                bool gone = false;
                for (const std::u16string& h : hidden)
                    gone = gone || Covers(h, rel);
                if (gone)
                    continue;
            }
            // The first spelling seen is kept, which is why the user's folder must be added before
            // the installed one.
            if (seen.insert(key(name)).second)
                names.push_back(name);
        }
        ::closedir(dir);
    };
    if (auto mine = FindUser(p))
        add(WithSlash(*mine), false);
    // For a deleted folder that the user has made anew, just the user's entries are listed.
    if (!Hidden(p))
        if (auto installed = FindInstalled(p))
            add(WithSlash(*installed), true);
    return names;
}

} // namespace layer
