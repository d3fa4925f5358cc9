#include "folder_listing.h"

#include "cstring.h"
#include "textconv.h"

#include <ctime>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace listing {

namespace {

// A folder's change time moves with every entry made, removed or renamed in
// it (and with a change of its own times, which a restore of old times by an
// unpacker would otherwise hide).
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    long long changedNs = 0;
    bool operator==(const Stamp&) const = default;
};

struct Listing {
    Stamp stamp;
    bool settled = false;
    std::unordered_set<std::string> names;
    std::unordered_map<std::u16string, std::string> firstByFold; // in the order the folder gives them
};

// The client reads a few dozen folders; a walk over many more starts over.
constexpr size_t kMostFolders = 512;

std::mutex g_lock;
// Never destroyed: paths are still looked up while static objects are torn down.
auto& g_listings = *new std::unordered_map<std::string, Listing>;

long long Ns(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

std::u16string Fold(const std::string& name)
{
    std::u16string folded = Utf8ToWide(name);
    for (char16_t& c : folded)
        c = ToUpperChar(c);
    return folded;
}

std::string Key(const std::string& folder)
{
    std::string key = folder.empty() ? std::string(".") : folder;
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

bool Read(const std::string& folder, Listing& into)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        into.names.insert(name);
        into.firstByFold.emplace(Fold(name), name);
    }
    ::closedir(dir);
    return true;
}

std::optional<std::string> Answer(const Listing& l, const std::string& name)
{
    if (l.names.count(name))
        return name;
    auto it = l.firstByFold.find(Fold(name));
    if (it == l.firstByFold.end())
        return std::nullopt;
    return it->second;
}

} // namespace

std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name)
{
    const std::string key = Key(folder);
    struct stat st;
    if (::stat(key.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    const Stamp stamp{st.st_dev, st.st_ino, Ns(st.st_ctim)};
    {
        std::lock_guard<std::mutex> g(g_lock);
        auto it = g_listings.find(key);
        if (it != g_listings.end() && it->second.settled && it->second.stamp == stamp)
            return Answer(it->second, name);
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    Listing fresh;
    fresh.stamp = stamp;
    fresh.settled = stamp.changedNs + kSettledAfterNs < Ns(now);
    if (!Read(key, fresh))
        return std::nullopt;
    std::optional<std::string> found = Answer(fresh, name);
    if (fresh.settled) {
        std::lock_guard<std::mutex> g(g_lock);
        if (g_listings.size() >= kMostFolders)
            g_listings.clear();
        g_listings[key] = std::move(fresh);
    }
    return found;
}

} // namespace listing
