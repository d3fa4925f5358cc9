// Memory figures of this process and of the processes it started (the web
// engine's renderers), read from /proc, for the benchmarks that show pages.
#pragma once

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace bench {

// A field of /proc/PID/status in kB (VmRSS, RssAnon, RssFile, RssShmem); 0 when absent.
inline long StatusKb(int pid, const char* field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    const std::string wanted = std::string(field) + ":";
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(wanted, 0) == 0)
            return std::atol(line.c_str() + wanted.size());
    return 0;
}

inline long RssKb(int pid) { return StatusKb(pid, "VmRSS"); }

// The proportional set size: resident memory with shared pages split among
// the processes that share them, so that a sum counts them once.
inline long PssKb(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Pss:", 0) == 0)
            return std::atol(line.c_str() + 4);
    return 0;
}

// The resident memory (or with `proportional` the PSS) of every descendant of this process.
inline long DescendantsRssKb(bool proportional = false)
{
    std::map<int, int> parentOf;
    if (DIR* d = opendir("/proc")) {
        while (dirent* e = readdir(d)) {
            const int pid = std::atoi(e->d_name);
            if (pid <= 0)
                continue;
            std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
            std::string stat;
            std::getline(in, stat);
            const size_t close = stat.rfind(')');
            if (close == std::string::npos || close + 2 > stat.size())
                continue;
            std::istringstream rest(stat.substr(close + 2));
            char state = 0;
            int ppid = 0;
            rest >> state >> ppid;
            parentOf[pid] = ppid;
        }
        closedir(d);
    }
    long total = 0;
    const int self = getpid();
    for (const auto& [pid, ppid] : parentOf) {
        int up = ppid;
        while (up > 1 && up != self)
            up = parentOf.count(up) ? parentOf[up] : 0;
        if (up == self)
            total += proportional ? PssKb(pid) : RssKb(pid);
    }
    return total;
}

} // namespace bench
