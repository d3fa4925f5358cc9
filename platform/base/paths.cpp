/*
 * Turns the program's paths into native UTF-8 ones and does the file work on them. A path is given
 * forward slashes and offered to layer::Locate. If that yields a place, the user's layer and the
 * installed folder are consulted together; otherwise PlainPath matches the names without case.
 * Deleting or moving away an installed entry hides its name rather than changing it, unless writes
 * are set to reach the installed folder. ReadFileBytes and WriteFileAtomic take native paths and
 * apply the layer themselves.
 */
#include "paths.h"

#include "folder_listing.h"
#include "textconv.h"
#include "user_layer.h"

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Guards both forms of the override below, so that no reader sees one changed without the other.
std::mutex g_appPathLock;
// Never destroyed: files are still deleted while static objects are torn down.
CString& g_appPathOverride = *new CString;
std::string& g_appPathOverrideNative = *new std::string;

CString ExecutableFolder()
{
    char buf[4096];
    // readlink adds no terminating NUL, so the string is built from the length n.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return u"./";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    // The slash stays on: "/opt/app/client" gives "/opt/app/". File names can then be appended
    // directly.
    path = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    return CString(Utf8ToWide(path));
}

bool StatPath(const std::string& path, struct stat& st)
{
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

CString GetAppPath()
{
    std::lock_guard<std::mutex> lock(g_appPathLock);
    if (!g_appPathOverride.IsEmpty())
        return g_appPathOverride;
    // Worked out once, on the first call without an override, and like the override never
    // destroyed.
    static const CString& folder = *new CString(ExecutableFolder());
    return folder;
}

void SetAppPathOverride(const CString& folder)
{
    std::lock_guard<std::mutex> lock(g_appPathLock);
    g_appPathOverride = folder;
    g_appPathOverride.Replace(u'\\', u'/');
    // Gives the override the same closing slash as ExecutableFolder. An empty one stays empty,
    // which brings the executable's folder back into use.
    if (!g_appPathOverride.IsEmpty() && g_appPathOverride.Right(1) != u"/")
        g_appPathOverride += u'/';
    g_appPathOverrideNative = WideToUtf8(g_appPathOverride.str());
}

std::string layer::InstalledFolder()
{
    std::lock_guard<std::mutex> lock(g_appPathLock);
    if (!g_appPathOverrideNative.empty())
        return g_appPathOverrideNative;
    // Asks ExecutableFolder directly: GetAppPath would take g_appPathLock a second time, and a
    // std::mutex cannot be locked twice by one thread.
    static const std::string& folder = *new std::string(WideToUtf8(ExecutableFolder().str()));
    return folder;
}

namespace {

std::string Slashed(std::u16string_view path)
{
    std::u16string p(path);
    for (auto& c : p)
        if (c == u'\\')
            c = u'/';
    return WideToUtf8(p);
}

// The path as the file system has it, outside the user's layer.
std::string PlainPath(const std::string& utf8)
{
    struct stat st;
    // A path that exists as written is returned untouched, which spares the walk below and prefers
    // the exact spelling over one that differs in case.
    if (utf8.empty() || StatPath(utf8, st))
        return utf8;

    // Walk the components, keeping each one that exists as written and
    // matching the others without case; after the first one that matches
    // nothing, the rest is kept as written.
    auto join = [](const std::string& a, const std::string& b) {
        // An empty left side adds no slash, so a relative path stays relative, and "/" with "usr"
        // gives "/usr".
        return a.empty() ? b : (a.back() == '/' ? a + b : a + "/" + b);
    };
    std::string result = utf8[0] == '/' ? "/" : "";
    bool matching = true;
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t next = utf8.find('/', pos);
        if (next == std::string::npos)
            next = utf8.size();
        std::string part = utf8.substr(pos, next - pos);
        pos = next + 1;
        // Empty parts come from a leading or doubled slash; "a//b" comes out as "a/b".
        if (part.empty())
            continue;
        std::string candidate = join(result, part);
        // With only /srv/data on disk, "/srv/Data/New/x" becomes "/srv/data/New/x": "Data" finds
        // "data", "New" finds nothing and clears matching, and "x" is then added without a lookup.
        if (matching && part != "." && part != ".." && !StatPath(candidate, st)) {
            if (auto found = listing::FindNoCase(result, part))
                candidate = join(result, *found);
            else
                matching = false;
        }
        result = candidate;
    }
    // The walk loses a closing slash, so it is put back here.
    if (utf8.back() == '/' && (result.empty() || result.back() != '/'))
        result += '/';
    return result;
}

// A trailing "/" of the request stays on the answer.
std::string KeepSlash(const std::string& asked, std::string answer)
{
    if (!asked.empty() && asked.back() == '/' && (answer.empty() || answer.back() != '/'))
        answer += '/';
    return answer;
}

std::string ReadTarget(const std::string& utf8)
{
    if (auto place = layer::Locate(utf8))
        return KeepSlash(utf8, layer::ReadPath(*place));
    return PlainPath(utf8);
}

// copyUp is passed on to layer::WritePath and is the only difference between NativeWritePath and
// NativeModifyPath.
std::string WriteTarget(const std::string& utf8, bool copyUp)
{
    if (auto place = layer::Locate(utf8))
        return KeepSlash(utf8, layer::WritePath(*place, true, copyUp));
    return PlainPath(utf8);
}

// A native path given to the whole-file helpers: the layer applies below
// the program folder, any other path is taken as it stands.
std::string Layered(const std::string& native, bool write)
{
    // Unlike ReadTarget, this does not correct case outside the program folder, so callers must
    // pass the name as it is on disk.
    auto place = layer::Locate(native);
    if (!place) {
        if (write)
            layer::MakeUserParents(native);
        return native;
    }
    return write ? layer::WritePath(*place, true, false) : layer::ReadPath(*place);
}

} // namespace

std::string NativePath(const std::u16string& path)
{
    return ReadTarget(Slashed(path));
}

std::string NativePath(const CString& path)
{
    return NativePath(path.str());
}

bool FileExists(const CString& path)
{
    struct stat st;
    // stat follows links, so a link to a regular file counts. st is read only after stat
    // succeeded.
    return StatPath(NativePath(path), st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(const CString& path)
{
    struct stat st;
    return StatPath(NativePath(path), st) && S_ISDIR(st.st_mode);
}

std::string NativeWritePath(const CString& path)
{
    return WriteTarget(Slashed(path.str()), false);
}

std::string NativeModifyPath(const CString& path)
{
    return WriteTarget(Slashed(path.str()), true);
}

// Looks past the user's copy to the installed entry. If there is none, the answer is the path it
// would have there.
std::string NativeProgramPath(const CString& path)
{
    const std::string utf8 = Slashed(path.str());
    if (auto place = layer::Locate(utf8)) {
        auto installed = layer::FindInstalled(*place);
        return KeepSlash(utf8, installed ? *installed : place->installed + place->rel);
    }
    return PlainPath(utf8);
}

CString UserLayerPath(const CString& path)
{
    const std::string utf8 = Slashed(path.str());
    auto place = layer::Locate(utf8);
    // The path comes back unchanged when it lies outside the program folder or when writes go to
    // the installed folder anyway.
    if (!place || layer::WritesReachInstalled())
        return path;
    std::string mine = place->user + place->rel;
    // Makes the closing slash agree with the request in both directions: added when asked for,
    // removed when not.
    if (!utf8.empty() && utf8.back() == '/' && mine.back() != '/')
        mine += '/';
    else if (!utf8.empty() && utf8.back() != '/' && mine.back() == '/')
        mine.pop_back();
    return CString(Utf8ToWide(mine));
}

// Goes the opposite way to UserLayerPath by swapping the leading folder: with "/u/app/" as user
// folder and "/opt/app/" as installed one, "/u/app/a.ini" becomes "/opt/app/a.ini". Other paths
// come back as given.
CString ProgramFolderView(const CString& path)
{
    const std::string utf8 = Slashed(path.str());
    const std::string user = layer::UserFolder();
    if (utf8.compare(0, user.size(), user) != 0)
        return path;
    return CString(Utf8ToWide(layer::InstalledFolder() + utf8.substr(user.size())));
}

std::string UserLayerFolder() { return layer::UserFolder(); }

void SetUserLayerOverride(const std::string& folder) { layer::SetUserFolder(folder); }

void SetWritesReachInstalledFolder(bool on) { layer::SetWritesReachInstalled(on); }

bool ProgramsUpdatableInPlace()
{
    const std::string installed = layer::InstalledFolder();
    // Needs write access to the folder and no entry named "packaged" in it. The name is appended
    // directly because InstalledFolder ends in a slash.
    return ::access(installed.c_str(), W_OK) == 0 && ::access((installed + "packaged").c_str(), F_OK) != 0;
}

namespace {

bool IsDirectory(const std::string& native)
{
    struct stat st;
    return StatPath(native, st) && S_ISDIR(st.st_mode);
}

// Works relative to an open parent folder and does not follow links: a link inside the tree is
// removed itself and its target is left alone.
bool DeleteTreeAt(int parentFd, const char* name)
{
    struct stat st;
    // A name that is already gone counts as deleted.
    if (fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return unlinkat(parentFd, name, 0) == 0;
    // O_NOFOLLOW makes the open fail if the name has become a link since the check above, so the
    // walk stays inside the tree.
    int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        // On success the DIR owns fd and closedir closes it; only this failure path must close it
        // by hand.
        close(fd);
        return false;
    }
    bool ok = true;
    while (dirent* e = readdir(dir)) {
        if (std::string_view(e->d_name) == "." || std::string_view(e->d_name) == "..")
            continue;
        // The call stands before "&& ok" so that it still runs after an earlier failure, and as
        // much as possible is deleted.
        ok = DeleteTreeAt(dirfd(dir), e->d_name) && ok;
    }
    closedir(dir);
    return unlinkat(parentFd, name, AT_REMOVEDIR) == 0 && ok;
}

bool DeleteNativeTree(std::string native)
{
    // With a closing slash, a link to a folder would be resolved to that folder instead of being
    // seen as a link. The size check keeps "/" from becoming empty.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    return DeleteTreeAt(AT_FDCWD, native.c_str());
}

// A copy of a file or folder (links as links) for a rename out of the
// installed folder, which the programs may not change.
bool CopyTree(const std::string& from, const std::string& to)
{
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        ssize_t n = ::readlink(from.c_str(), target, sizeof target - 1);
        if (n < 0)
            return false;
        // symlink needs a terminated string, for which the buffer kept one byte free. It also
        // refuses an existing name, so that is removed first.
        target[n] = 0;
        ::unlink(to.c_str());
        return ::symlink(target, to.c_str()) == 0;
    }
    if (!S_ISDIR(st.st_mode)) {
        std::string bytes;
        // The new file does not inherit the source's mode, so it is set afterwards with owner
        // write added: 0555 becomes 0755.
        if (!ReadFileBytes(from, bytes) || !WriteFileAtomic(to, bytes))
            return false;
        ::chmod(to.c_str(), (st.st_mode & 07777) | S_IWUSR);
        return true;
    }
    // An existing folder is accepted, and the copy is then merged into it.
    if (::mkdir(to.c_str(), 0777) != 0 && errno != EEXIST)
        return false;
    DIR* dir = ::opendir(from.c_str());
    if (!dir)
        return false;
    bool ok = true;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            ok = CopyTree(from + "/" + name, to + "/" + name) && ok;
    }
    ::closedir(dir);
    return ok;
}

// The entry the programs see for a name of the program folder, and whether it
// is the installed one.
std::optional<std::string> Visible(const layer::Place& p, bool* installed)
{
    *installed = false;
    // The user's copy is tried before the hidden mark, because the mark only covers the installed
    // entry. A file created again after a deletion is therefore visible.
    if (auto mine = layer::FindUser(p))
        return mine;
    if (layer::Hidden(p))
        return std::nullopt;
    auto found = layer::FindInstalled(p);
    *installed = found.has_value();
    return found;
}

} // namespace

BOOL CreateDirectoryPath(const CString& path)
{
    const std::string utf8 = Slashed(path.str());
    auto place = layer::Locate(utf8);
    // A folder that reads already find, in either place, counts as created.
    if (place && IsDirectory(layer::ReadPath(*place)))
        return TRUE;
    std::string native = place ? layer::WritePath(*place, true, false) : PlainPath(utf8);
    if (::mkdir(native.c_str(), 0777) == 0)
        return TRUE;
    // EEXIST is also set when a file has the name, so the type decides.
    return errno == EEXIST && IsDirectory(native) ? TRUE : FALSE;
}

BOOL CreateDirectoryTree(const CString& path)
{
    const std::string utf8 = Slashed(path.str());
    auto place = layer::Locate(utf8);
    if (place && IsDirectory(layer::ReadPath(*place)))
        return TRUE;
    std::string native = place ? layer::WritePath(*place, true, false) : PlainPath(utf8);
    // Creates each prefix in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 skips the empty
    // prefix before a leading slash.
    for (size_t i = 1; i <= native.size(); ++i) {
        if (i == native.size() || native[i] == '/') {
            std::string part = native.substr(0, i);
            if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
                return FALSE;
        }
    }
    // EEXIST was accepted for files as well, so this check settles whether the whole path is a
    // folder.
    return IsDirectory(native) ? TRUE : FALSE;
}

BOOL DeleteFilePath(const CString& path)
{
    const std::string utf8 = Slashed(path.str());
    auto place = layer::Locate(utf8);
    if (!place)
        return ::unlink(PlainPath(utf8).c_str()) == 0 ? TRUE : FALSE;
    bool done = false;
    if (auto mine = layer::FindUser(*place))
        done = !IsDirectory(*mine) && ::unlink(mine->c_str()) == 0;
    // Removing only the user's copy would let the installed file show again, so both are dealt
    // with. "|| done" comes last so that this step runs whatever happened above, and one success
    // is enough.
    if (auto installed = layer::FindInstalled(*place); installed && !IsDirectory(*installed) && !layer::Hidden(*place))
        done = (layer::WritesReachInstalled() ? ::unlink(installed->c_str()) == 0 : layer::Hide(*place)) || done;
    return done ? TRUE : FALSE;
}

// Unlike DeleteFilePath, this hides nothing, so an installed file that is not hidden shows again
// once the user's copy is gone.
BOOL DropUserCopy(const CString& path)
{
    auto place = layer::Locate(Slashed(path.str()));
    if (!place)
        return FALSE;
    auto mine = layer::FindUser(*place);
    return mine && !IsDirectory(*mine) && ::unlink(mine->c_str()) == 0 ? TRUE : FALSE;
}

BOOL MoveFileReplace(const CString& from, const CString& to)
{
    const std::string fromUtf8 = Slashed(from.str()), toUtf8 = Slashed(to.str());
    auto source = layer::Locate(fromUtf8);
    bool installed = false;
    // Outside the program folder installed stays false, and the move is a plain rename.
    std::optional<std::string> old = source ? Visible(*source, &installed) : std::optional(PlainPath(fromUtf8));
    if (!old)
        return FALSE;
    const std::string target = WriteTarget(toUtf8, false);
    // The name is hidden only after the copy is complete; a failed copy leaves the source visible.
    if (installed && !layer::WritesReachInstalled()) {
        // Out of the installed folder by a copy; the name there is then hidden.
        return CopyTree(*old, target) && layer::Hide(*source) ? TRUE : FALSE;
    }
    if (::rename(old->c_str(), target.c_str()) != 0)
        return FALSE;
    // The installed file the moved copy stood over must not show again.
    if (source && !installed && !layer::WritesReachInstalled() && !layer::Hidden(*source) &&
        layer::FindInstalled(*source))
        layer::Hide(*source);
    return TRUE;
}

BOOL DeleteTree(const CString& path)
{
    const std::string utf8 = Slashed(path.str());
    auto place = layer::Locate(utf8);
    if (!place)
        return DeleteNativeTree(PlainPath(utf8)) ? TRUE : FALSE;
    if (place->rel.empty())
        return FALSE; // never the whole program folder
    // Starting from true means that a tree found in neither place counts as deleted, whereas
    // DeleteFilePath reports FALSE for a missing file in the program folder.
    bool ok = true;
    if (auto mine = layer::FindUser(*place))
        ok = DeleteNativeTree(*mine);
    if (auto installed = layer::FindInstalled(*place); installed && !layer::Hidden(*place))
        ok = (layer::WritesReachInstalled() ? DeleteNativeTree(*installed) : layer::Hide(*place)) && ok;
    return ok ? TRUE : FALSE;
}

// A folder that cannot be opened gives an empty list, the same as an empty folder, and "." and
// ".." are left out of a direct reading.
std::vector<CString> ListDirectory(const CString& path)
{
    std::vector<CString> names;
    const std::string utf8 = Slashed(path.str());
    if (auto place = layer::Locate(utf8)) {
        for (const std::string& name : layer::List(*place))
            names.emplace_back(Utf8ToWide(name));
        return names;
    }
    DIR* dir = opendir(PlainPath(utf8).c_str());
    if (!dir)
        return names;
    while (dirent* e = readdir(dir)) {
        std::string_view n(e->d_name);
        if (n != "." && n != "..")
            names.emplace_back(Utf8ToWide(n));
    }
    closedir(dir);
    return names;
}

bool ReadFileBytes(const std::string& nativePath, std::string& bytes)
{
    int fd = ::open(Layered(nativePath, false).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Cleared only after the open succeeded, so a file that cannot be opened leaves the caller's
    // bytes alone. A later read error leaves what had arrived.
    bytes.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// Writes a temporary file beside the target and renames it over the target, so a reader opens
// either the old content or the new, not a part. The temporary must share the target's folder
// because rename does not cross file systems.
bool WriteFileAtomic(const std::string& nativeName, const std::string& bytes)
{
    static std::atomic<unsigned> counter{0};
    const std::string nativePath = Layered(nativeName, true);
    // The process id separates processes and the atomic counter separates threads and repeated
    // calls, so concurrent writers do not share a temporary.
    std::string temp = nativePath + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take less than it was offered: if 65536 of 100000 bytes go out, the next round
        // offers the other 34464.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // close can report a late write error, so it is checked before the rename. On failure the old
    // file is still in place and only the temporary is removed.
    if (::close(fd) != 0 || ::rename(temp.c_str(), nativePath.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
