#include "paths.h"

#include "textconv.h"

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_appPathLock;
CString g_appPathOverride;

CString ExecutableFolder()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return u"./";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    path = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    return CString(Utf8ToWide(path));
}

bool StatPath(const std::string& path, struct stat& st)
{
    return ::stat(path.c_str(), &st) == 0;
}

// Finds an entry of `folder` whose name equals `name` without regard to case.
bool FindNoCase(const std::string& folder, const std::string& name, std::string& found)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    std::u16string wanted = Utf8ToWide(name);
    bool ok = false;
    while (dirent* e = readdir(dir)) {
        if (EqualsNoCase(Utf8ToWide(e->d_name), wanted)) {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    closedir(dir);
    return ok;
}

} // namespace

CString GetAppPath()
{
    std::lock_guard<std::mutex> lock(g_appPathLock);
    if (!g_appPathOverride.IsEmpty())
        return g_appPathOverride;
    static const CString folder = ExecutableFolder();
    return folder;
}

void SetAppPathOverride(const CString& folder)
{
    std::lock_guard<std::mutex> lock(g_appPathLock);
    g_appPathOverride = folder;
    g_appPathOverride.Replace(u'\\', u'/');
    if (!g_appPathOverride.IsEmpty() && g_appPathOverride.Right(1) != u"/")
        g_appPathOverride += u'/';
}

std::string NativePath(const std::u16string& path)
{
    std::u16string p = path;
    for (auto& c : p)
        if (c == u'\\')
            c = u'/';
    std::string utf8 = WideToUtf8(p);
    struct stat st;
    if (utf8.empty() || StatPath(utf8, st))
        return utf8;

    // Walk the components, keeping each one that exists as written and
    // matching the others without case; after the first one that matches
    // nothing, the rest is kept as written.
    auto join = [](const std::string& a, const std::string& b) {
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
        if (part.empty())
            continue;
        std::string candidate = join(result, part);
        if (matching && part != "." && part != ".." && !StatPath(candidate, st)) {
            std::string found;
            if (FindNoCase(result, part, found))
                candidate = join(result, found);
            else
                matching = false;
        }
        result = candidate;
    }
    if (utf8.back() == '/' && (result.empty() || result.back() != '/'))
        result += '/';
    return result;
}

std::string NativePath(const CString& path)
{
    return NativePath(path.str());
}

bool FileExists(const CString& path)
{
    struct stat st;
    return StatPath(NativePath(path), st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(const CString& path)
{
    struct stat st;
    return StatPath(NativePath(path), st) && S_ISDIR(st.st_mode);
}

BOOL CreateDirectoryPath(const CString& path)
{
    std::string native = NativePath(path);
    if (::mkdir(native.c_str(), 0777) == 0)
        return TRUE;
    struct stat st;
    return (errno == EEXIST && StatPath(native, st) && S_ISDIR(st.st_mode)) ? TRUE : FALSE;
}

BOOL CreateDirectoryTree(const CString& path)
{
    std::string native = NativePath(path);
    for (size_t i = 1; i <= native.size(); ++i) {
        if (i == native.size() || native[i] == '/') {
            std::string part = native.substr(0, i);
            if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
                return FALSE;
        }
    }
    struct stat st;
    return StatPath(native, st) && S_ISDIR(st.st_mode) ? TRUE : FALSE;
}

BOOL DeleteFilePath(const CString& path)
{
    return ::unlink(NativePath(path).c_str()) == 0 ? TRUE : FALSE;
}

BOOL MoveFileReplace(const CString& from, const CString& to)
{
    return ::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0 ? TRUE : FALSE;
}

namespace {

bool DeleteTreeAt(int parentFd, const char* name)
{
    struct stat st;
    if (fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return unlinkat(parentFd, name, 0) == 0;
    int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    bool ok = true;
    while (dirent* e = readdir(dir)) {
        if (std::string_view(e->d_name) == "." || std::string_view(e->d_name) == "..")
            continue;
        ok = DeleteTreeAt(dirfd(dir), e->d_name) && ok;
    }
    closedir(dir);
    return unlinkat(parentFd, name, AT_REMOVEDIR) == 0 && ok;
}

} // namespace

BOOL DeleteTree(const CString& path)
{
    std::string native = NativePath(path);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    return DeleteTreeAt(AT_FDCWD, native.c_str()) ? TRUE : FALSE;
}

std::vector<CString> ListDirectory(const CString& path)
{
    std::vector<CString> names;
    DIR* dir = opendir(NativePath(path).c_str());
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
    int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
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

bool WriteFileAtomic(const std::string& nativePath, const std::string& bytes)
{
    static std::atomic<unsigned> counter{0};
    std::string temp = nativePath + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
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
    if (::close(fd) != 0 || ::rename(temp.c_str(), nativePath.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
