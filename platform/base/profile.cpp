#include "profile.h"

#include "cstring.h"
#include "ini_document.h"
#include "paths.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>
#include <sys/stat.h>

namespace {

// What identifies one version of a file on disk: an atomic replace changes
// the inode, an in-place edit the size or the modification time.
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path)
{
    struct stat st;
    FileStamp s;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return s;
}

struct CachedFile {
    FileStamp stamp;
    IniDocument doc;
};

std::mutex g_lock;

// Global objects of the client read settings while they are built and write
// them while they are torn down, so the cache is made on first use and never
// destroyed.
std::map<std::string, CachedFile>& Cache()
{
    static auto* cache = new std::map<std::string, CachedFile>;
    return *cache;
}

// The document for a file, re-read when the file changed on disk. Called with
// g_lock held.
CachedFile& Load(const std::string& path)
{
    FileStamp now = StampOf(path);
    auto it = Cache().find(path);
    if (it != Cache().end() && it->second.stamp == now)
        return it->second;
    CachedFile fresh;
    fresh.stamp = now;
    std::string bytes;
    if (now.exists && ReadFileBytes(path, bytes))
        fresh.doc = IniDocument::Parse(bytes);
    auto& slot = Cache()[path];
    slot = std::move(fresh);
    return slot;
}

bool Store(const std::string& path, CachedFile& file)
{
    if (!WriteFileAtomic(path, file.doc.Serialize())) {
        Cache().erase(path); // re-read what is really on disk next time
        return false;
    }
    file.stamp = StampOf(path);
    return true;
}

std::string NativeName(LPCWSTR fileName)
{
    return NativePath(std::u16string(fileName));
}

// Counts the writes and flushes (changed with g_lock held): a file found in
// a read scope before the last one is looked for again.
std::atomic<unsigned> g_writes{0};

struct FoundFile {
    std::string path;
    unsigned writes = 0;
};

struct ReadScope {
    int depth = 0;
    std::unordered_map<std::u16string, FoundFile> found; // by the caller's file name
};

thread_local ReadScope t_scope;

// A file of the profile calls as the caller names it: its native path and
// its document, found anew unless this thread's read scope found it since
// the last write.
class OpenFile {
public:
    explicit OpenFile(LPCWSTR fileName) : m_writes(g_writes.load())
    {
        if (t_scope.depth > 0)
            m_found = &t_scope.found[fileName];
        m_reuse = m_found && !m_found->path.empty() && m_found->writes == m_writes;
        m_path = m_reuse ? m_found->path : NativeName(fileName);
    }

    // Called with g_lock held.
    const IniDocument& Document()
    {
        if (m_reuse && g_writes.load() == m_writes) {
            auto cached = Cache().find(m_path);
            if (cached != Cache().end())
                return cached->second.doc;
        }
        const IniDocument& doc = Load(m_path).doc;
        // Found as things stood at the count taken before the name was
        // looked up: a write since has the next read look again.
        if (m_found)
            *m_found = {m_path, m_writes};
        return doc;
    }

private:
    const unsigned m_writes;
    FoundFile* m_found = nullptr;
    bool m_reuse = false;
    std::string m_path;
};

// Copies a NUL-separated list, with the Windows cut rule: when it does not fit,
// the copy ends with two NULs and the result is size - 2.
DWORD CopyList(const std::vector<std::u16string>& items, LPWSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    if (size == 1) {
        buffer[0] = 0;
        return 0;
    }
    std::u16string all;
    for (const auto& item : items) {
        all += item;
        all.push_back(0);
    }
    if (all.empty()) {
        buffer[0] = buffer[1] = 0;
        return 0;
    }
    if (all.size() + 1 <= size) {
        std::copy(all.begin(), all.end(), buffer);
        buffer[all.size()] = 0;
        return static_cast<DWORD>(all.size());
    }
    std::copy(all.begin(), all.begin() + (size - 2), buffer);
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
}

DWORD CopyValue(const std::u16string& value, LPWSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    size_t n = std::min<size_t>(value.size(), size - 1);
    std::copy(value.begin(), value.begin() + static_cast<long>(n), buffer);
    buffer[n] = 0;
    return static_cast<DWORD>(n);
}

UINT ParseInt(const std::u16string& text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    UINT base = 10;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    UINT value = 0;
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        UINT digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        value = value * base + digit;
    }
    return negative ? 0u - value : value;
}

} // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName)
{
    if (!buffer || size == 0)
        return 0;
    if (!fileName) {
        buffer[0] = 0;
        return 0;
    }
    OpenFile file(fileName);
    std::lock_guard<std::mutex> lock(g_lock);
    const IniDocument& doc = file.Document();
    if (!section)
        return CopyList(doc.SectionNames(), buffer, size);
    if (!key)
        return CopyList(doc.KeyNames(section), buffer, size);
    if (auto value = doc.Value(section, key))
        return CopyValue(*value, buffer, size);
    std::u16string fallback = defaultValue ? defaultValue : u"";
    while (!fallback.empty() && fallback.back() == u' ')
        fallback.pop_back();
    return CopyValue(fallback, buffer, size);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName)
{
    if (!section || !key || !fileName)
        return static_cast<UINT>(defaultValue);
    OpenFile file(fileName);
    std::lock_guard<std::mutex> lock(g_lock);
    auto value = file.Document().Value(section, key);
    if (!value)
        return static_cast<UINT>(defaultValue);
    return ParseInt(*value);
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName)
{
    if (!fileName)
        return FALSE;
    std::string path = NativeName(fileName);
    std::lock_guard<std::mutex> lock(g_lock);
    ++g_writes;
    if (!section) {
        Cache().erase(path); // the Windows "flush the cache" call
        return TRUE;
    }
    CachedFile& read = Load(path);
    if ((!key || !value) && !read.stamp.exists)
        return TRUE; // nothing to delete; no file is created for it
    // An installed file is changed as the user's copy, in the user's layer.
    const std::string target = NativeWritePath(CString(fileName));
    if (target != path) {
        CachedFile copy{StampOf(target), read.doc};
        Cache()[target] = std::move(copy);
    }
    CachedFile& file = Cache()[target];
    if (!key)
        file.doc.DeleteSection(section);
    else if (!value)
        file.doc.DeleteKey(section, key);
    else
        file.doc.SetValue(section, key, value);
    return Store(target, file) ? TRUE : FALSE;
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName)
{
    if (!buffer || size == 0)
        return 0;
    if (!section || !fileName) {
        buffer[0] = 0;
        return 0;
    }
    OpenFile file(fileName);
    std::lock_guard<std::mutex> lock(g_lock);
    return CopyList(file.Document().SectionLines(section), buffer, size);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName)
{
    return GetPrivateProfileStringW(nullptr, nullptr, nullptr, buffer, size, fileName);
}

ProfileReadScope::ProfileReadScope() { ++t_scope.depth; }

ProfileReadScope::~ProfileReadScope()
{
    if (--t_scope.depth == 0)
        t_scope.found.clear();
}
