/*
 * Collects facts about the process and the system into static buffers at start, then prints them
 * through crash_text when a report is written. Prepare has to run first: it does the user
 * database, time zone and environment lookups, and the later functions only read its results.
 * Whatever it could not find keeps its placeholder, such as "Unknown". WriteSystemLines and
 * DumpModuleList each walk the process's mappings with their own cursor and send their lines to
 * crash_text::Add, so a report must have been begun.
 */
#include "crash_system_info.h"

#include "crash_memory.h"
#include "crash_text.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace crash_system {

namespace {

constexpr int kPathBytes = 4096;
char g_exe[kPathBytes] = "Unknown";
char g_program[kPathBytes] = "Unknown";
char g_user[256] = "Unknown";
char g_osName[128] = "Unknown";
char g_osVersion[64] = "0.0.0";
int g_processors = 1;
long g_utcOffset = 0;
// What a Windows build reports for this processor family.
constexpr int kProcessorTypeAmd64 = 8664;
// The user half of the x86-64 address space.
constexpr unsigned long long kUserAddressSpace = 1ULL << 47;
constexpr unsigned long long kMega = 1 << 20;

// Cuts text that is too long and always terminates. size must be at least 1, because size - 1 is
// computed unsigned and would wrap at 0.
void Copy(char* out, size_t size, const char* text)
{
    size_t n = std::strlen(text);
    if (n >= size)
        n = size - 1;
    std::memcpy(out, text, n);
    out[n] = 0;
}

// Rounds up, so 1 byte counts as 1 and 1048577 bytes as 2. The largest constant passed here, 1 <<
// 47, gives 134217728, which still fits an int.
int MegaBytes(unsigned long long bytes) { return static_cast<int>((bytes + kMega - 1) / kMega); }

// Days since 1970-01-01 to a civil date.
void CivilFromDays(long long days, int& year, int& month, int& day)
{
    // Moves day 0 from 1970-01-01 to 0000-03-01. With years starting in March the leap day comes
    // last, so month lengths need no leap-year case. Day 0 becomes 719468: era 4, year of era 369,
    // day of year 306, which comes out as 1 January 1970.
    days += 719468;
    // An era is 400 years or 146097 days. Division truncates toward zero, so negative days are
    // lowered first to get the floor; otherwise day -1 would fall into era 0.
    long long era = (days >= 0 ? days : days - 146096) / 146097;
    long long doe = days - era * 146097;
    // Takes out the leap days that have passed, so that dividing by 365 gives a year from 0 to
    // 399.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. Five months from March on have 153 days, which lets one linear
    // formula give both the month and its first day.
    long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February end a March-based year, so they belong to the next civil year.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

} // namespace

void Prepare()
{
    // readlink writes no terminator, so one byte is kept free for the one set below.
    ssize_t n = readlink("/proc/self/exe", g_exe, kPathBytes - 1);
    if (n > 0) {
        g_exe[n] = 0;
        const char* name = std::strrchr(g_exe, '/');
        Copy(g_program, sizeof g_program, name ? name + 1 : g_exe);
        // Cuts at the last dot only: "client.bin" becomes "client", "a.b.c" becomes "a.b".
        if (char* dot = std::strrchr(g_program, '.'))
            *dot = 0;
    }
    passwd entry;
    passwd* found = nullptr;
    char scratch[4096];
    // getpwuid_r also returns 0 when the user has no entry, leaving found null, so both are
    // tested. The USER variable is only the second choice.
    if (getpwuid_r(geteuid(), &entry, scratch, sizeof scratch, &found) == 0 && found && found->pw_name[0])
        Copy(g_user, sizeof g_user, found->pw_name);
    else if (const char* user = std::getenv("USER"); user && *user)
        Copy(g_user, sizeof g_user, user);
    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    g_processors = cpus > 0 ? static_cast<int>(cpus) : 1;
    time_t now = time(nullptr);
    tm local;
    // Seconds east of UTC, with daylight saving as it is at start. FormatTime adds this one offset
    // to every time, so it needs no time zone lookup of its own.
    if (localtime_r(&now, &local))
        g_utcOffset = local.tm_gmtoff;
    utsname system;
    if (uname(&system) == 0) {
        Copy(g_osName, sizeof g_osName, system.sysname);
        unsigned part[3] = {0, 0, 0};
        const char* p = system.release;
        // strtoul moves p to the first character it did not use. "6.8.0-45-generic" gives 6, 8 and
        // 0 and stops at the '-'; "6.8" leaves the third part 0.
        for (int i = 0; i < 3 && *p; ++i) {
            part[i] = static_cast<unsigned>(std::strtoul(p, const_cast<char**>(&p), 10));
            if (*p != '.')
                break;
            ++p;
        }
        std::snprintf(g_osVersion, sizeof g_osVersion, "%u.%u.%u", part[0], part[1], part[2]);
    }
}

void FormatTime(char16_t* out, int capacity, time_t seconds)
{
    long long local = static_cast<long long>(seconds) + g_utcOffset;
    // Rounds down for times before 1970 too, so rest stays within 0 to 86399. Local second -1
    // gives day -1 and rest 86399, printed as 12/31/1969 23:59:58.
    long long days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    long long rest = local - days * 86400;
    int year, month, day;
    CivilFromDays(days, year, month, day);
    int second = static_cast<int>(rest % 60) & ~1; // two-second steps, as file times have them
    FormatCrashText(out, capacity, u"%d/%d/%d %02d:%02d:%02d", month, day, year, static_cast<int>(rest / 3600),
                    static_cast<int>(rest / 60 % 60), second);
}

const char* ExecutablePath() { return g_exe; }
const char* ProgramName() { return g_program; }

void GetWinVer(char* name, int nameSize, char* version, int versionSize)
{
    Copy(name, static_cast<size_t>(nameSize), g_osName);
    Copy(version, static_cast<size_t>(versionSize), g_osVersion);
}

void WriteSystemLines()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char16_t when[64];
    FormatTime(when, 64, now.tv_sec);
    crash_text::Add(u"Error occurred at %s.\r\n", when);
    crash_text::Add(u"%hs, run by %hs.\r\n", g_exe, g_user);
    char name[128], version[64];
    GetWinVer(name, sizeof name, version, sizeof version);
    crash_text::Add(u"Operating system:  %hs (%hs).\r\n", name, version);
    crash_text::Add(u"%d processor(s), type %d.\r\n", g_processors, kProcessorTypeAmd64);

    struct sysinfo info{};
    // If the call fails, info stays zeroed and the memory lines print 0; the tests for a zero unit
    // and a zero total below allow for that.
    sysinfo(&info);
    // The memory fields count in units of mem_unit bytes, so each must be multiplied before use.
    unsigned long long unit = info.mem_unit ? info.mem_unit : 1;
    unsigned long long total = info.totalram * unit;
    unsigned long long available = (info.freeram + info.bufferram) * unit;
    // Keeps total - available from wrapping below zero in the load calculation.
    if (available > total)
        available = total;
    // 8000 total and 2000 available give 75; the fraction is dropped.
    int load = total ? static_cast<int>((total - available) * 100 / total) : 0;
    // The paging file is what can be committed: memory and swap together.
    unsigned long long pageTotal = total + info.totalswap * unit;
    unsigned long long pageFree = available + info.freeswap * unit;
    unsigned long long used = 0;
    int cursor = 0;
    crash_memory::Mapping m;
    // Adds up reserved address ranges, not memory in use. A mapping that ends above the user half,
    // such as the kernel's vsyscall page, is left out because the total it is subtracted from
    // covers only that half.
    while (crash_memory::Next(cursor, m))
        if (m.end <= kUserAddressSpace)
            used += m.end - m.start;
    crash_text::Add(u"%d%% memory in use.\r\n", load);
    crash_text::Add(u"%d MBytes physical memory.\r\n", MegaBytes(total));
    crash_text::Add(u"%d MBytes physical memory free.\r\n", MegaBytes(available));
    crash_text::Add(u"%d MBytes paging file.\r\n", MegaBytes(pageTotal));
    crash_text::Add(u"%d MBytes paging file free.\r\n", MegaBytes(pageFree));
    crash_text::Add(u"%d MBytes user address space.\r\n", MegaBytes(kUserAddressSpace));
    crash_text::Add(u"%d MBytes user address space free.\r\n",
                    MegaBytes(kUserAddressSpace - (used < kUserAddressSpace ? used : kUserAddressSpace)));
}

// ELF images carry no checksum and no link time: the checksum is 0 and the
// time stamp the file's modification time; there is no version resource.
void DumpModuleList()
{
    int cursor = 0;
    int number = 0;
    crash_memory::Mapping m;
    while (crash_memory::Next(cursor, m)) {
        // The mappings come in address order, so each image is met once.
        if (!crash_memory::IsImageStart(m))
            continue;
        std::uintptr_t end = crash_memory::ImageEnd(cursor, m);
        struct stat file{};
        // An image whose file cannot be read any more still gets its block, with size 0 and the
        // time of second 0.
        bool known = stat(m.path, &file) == 0;
        char16_t fileTime[64];
        FormatTime(fileTime, 64, known ? file.st_mtime : 0);
        crash_text::Add(u"Module %d\r\n", ++number);
        crash_text::Add(u"%hs\r\n", m.path);
        // The single l makes the formatter fetch 64 bits, which matches the casts. Width 8 is only
        // a minimum, so longer addresses are printed in full.
        crash_text::Add(u"Image Base: 0x%08lx  Image Size: 0x%08lx\r\n", static_cast<unsigned long>(m.start),
                        static_cast<unsigned long>(end - m.start));
        crash_text::Add(u"Checksum:   0x%08x  Time Stamp: 0x%08x\r\n", 0u,
                        static_cast<unsigned>(known ? file.st_mtime : 0));
        crash_text::Add(u"File Size:  %-10d  File Time:  %s\r\n", known ? static_cast<int>(file.st_size) : 0,
                        fileTime);
        crash_text::Add(u"Version Information:\r\n");
        crash_text::Add(u"   Company:    %s\r\n", u"");
        crash_text::Add(u"   Product:    %s\r\n", u"");
        crash_text::Add(u"   FileDesc:   %s\r\n", u"");
        crash_text::Add(u"   FileVer:    %d.%d.%d.%d\r\n", 0, 0, 0, 0);
        crash_text::Add(u"   ProdVer:    %d.%d.%d.%d\r\n", 0, 0, 0, 0);
        crash_text::Add(u"\r\n");
    }
}

} // namespace crash_system
