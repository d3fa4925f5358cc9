// What a room costs while nothing happens in it: Lanmoor logs in by itself
// to the fake community server, enters room 10001 and sits there; once it
// has settled, the CPU time of its threads and of the engine's processes it
// started is read from /proc over the measuring time. Once quiet (nobody
// comes or goes), once crowded (300 users, one of them coming, going or
// changing each second), against a bare Qt window with one web engine pane.
// Runs under an X server of the room's size, with a window manager: it
// starts openbox when none runs.
//
//     xvfb-run -a -s '-screen 0 1600x1000x24' build/bench/room_idle_bench [--seconds N] [--settle N]
//         [--only quiet|crowded|bare] [--perf FOLDER]
//
// --perf records the client with perf over each measuring time, into
// FOLDER/<scenario>.data, for a look at what it does while idle.
#include "scratch_client.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Measures how much of a processor core a settled program uses, by reading tick counters from
// /proc before and after a wait and taking the difference. main makes sure of an X server, looks
// for a window manager and sets up a scratch environment; for each scenario it then starts the
// program, waits for its window, lets it settle and calls Measure. ReadStat parses the counters of
// processes and threads alike, Tree narrows them to the program and its descendants, and Print
// writes one row per scenario. The order matters: the environment must be set before the programs
// start, and settling must end before the first snapshot.
struct Ticks {
    long long own = 0;    // the process's threads, live and ended
    long long reaped = 0; // its children that ended and were waited for
    std::string name;
    long long parent = 0;
};

// Fields of /proc/<pid>[/task/<tid>]/stat after the name: state is field 3.
bool ReadStat(const std::string& path, Ticks& out)
{
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line))
        return false;
    // The name may itself hold spaces and parentheses, so it runs from the first '(' to the last
    // ')': "12 (a) b) S 1" gives the name "a) b" and leaves "S 1" to split at spaces.
    const size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos)
        return false;
    out.name = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 2));
    std::vector<std::string> f((std::istream_iterator<std::string>(rest)), std::istream_iterator<std::string>());
    // The highest index read below is f[14], so a shorter line is refused before anything is
    // indexed.
    if (f.size() < 15)
        return false;
    // f[0] is field 3 (state): ppid 4, utime 14, stime 15, cutime 16, cstime 17.
    out.parent = std::stoll(f[1]);
    // User and system time together. Field n of the line sits at f[n - 3], so field 14 is f[11].
    out.own = std::stoll(f[11]) + std::stoll(f[12]);
    out.reaped = std::stoll(f[13]) + std::stoll(f[14]);
    return true;
}

std::map<long long, Ticks> AllProcesses()
{
    std::map<long long, Ticks> all;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // /proc also holds entries such as "meminfo"; only names made of digits alone are
        // processes, and only those can go through stoll.
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit))
            continue;
        Ticks t;
        // A process can end between the listing and this read; it is then left out of the
        // snapshot.
        if (ReadStat(entry.path().string() + "/stat", t))
            all[std::stoll(name)] = t;
    }
    return all;
}

// The process and everything under it, by pid.
std::map<long long, Ticks> Tree(long long root)
{
    // One snapshot serves the whole search, so the parent links are not read again while climbing.
    // With root 100, process 120 under 110 under 100 climbs 120, 110, 100 and is kept; the root
    // matches at its first step and so belongs to its own tree.
    std::map<long long, Ticks> all = AllProcesses(), tree;
    for (const auto& [pid, t] : all) {
        for (long long p = pid; p > 1;) {
            if (p == root) {
                tree[pid] = t;
                break;
            }
            // The parent may have ended while /proc was being read; a chain that breaks off before
            // the root does not count as a descendant.
            auto up = all.find(p);
            if (up == all.end())
                break;
            p = up->second.parent;
        }
    }
    return tree;
}

std::map<long long, Ticks> Threads(long long pid)
{
    std::map<long long, Ticks> threads;
    std::error_code error;
    // With the error code, a process that has already gone gives an empty map instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        Ticks t;
        if (ReadStat(entry.path().string() + "/stat", t))
            threads[std::stoll(entry.path().filename().string())] = t;
    }
    return threads;
}

// As the figures are shares of a single core, a program busy on several cores at once can exceed
// 100.
struct Usage {
    double client = 0, engine = 0; // percent of one core
    std::vector<std::pair<double, std::string>> busiest; // the client's threads
};

// Takes the tree and the threads before and after the wait. The root's own ticks become the client
// figure, and those of its descendants the engine figure.
Usage Measure(long long pid, int seconds)
{
    const double hz = static_cast<double>(::sysconf(_SC_CLK_TCK));
    const auto treeBefore = Tree(pid);
    const auto threadsBefore = Threads(pid);
    ::poll(nullptr, 0, seconds * 1000);
    const auto treeAfter = Tree(pid);
    const auto threadsAfter = Threads(pid);
    // Ticks to percent of one core: at 100 ticks a second over 60 s, 120 ticks are 100 * 120 / 100
    // / 60 = 2 percent. The seconds must not be zero.
    const auto percent = [&](long long ticks) { return 100.0 * static_cast<double>(ticks) / hz / seconds; };
    Usage u;
    long long engine = 0;
    for (const auto& [p, after] : treeAfter) {
        auto before = treeBefore.find(p);
        // A process that started during the wait has no earlier reading, so it counts from zero
        // and all its ticks fall into the measured time.
        const Ticks start = before == treeBefore.end() ? Ticks{} : before->second;
        if (p == pid) {
            u.client = percent(after.own - start.own);
            // A child that ended and was waited for is missing from treeAfter; its ticks turn up
            // in the client's reaped counter, and they belong to the engine figure, not the
            // client's.
            engine += after.reaped - start.reaped;
        } else {
            engine += after.own - start.own;
        }
    }
    u.engine = percent(engine);
    // Looks only at threads still alive at the end. The process total also holds the ticks of
    // threads that ended, so the listed threads need not add up to the client figure.
    for (const auto& [tid, after] : threadsAfter) {
        auto before = threadsBefore.find(tid);
        const long long used = after.own - (before == threadsBefore.end() ? 0 : before->second.own);
        if (used > 0)
            u.busiest.push_back({percent(used), after.name});
    }
    // Sorting through reverse iterators puts the largest percentage first, so the cut to three
    // keeps the busiest.
    std::sort(u.busiest.rbegin(), u.busiest.rend());
    if (u.busiest.size() > 3)
        u.busiest.resize(3);
    return u;
}

// Returns the raw bytes of a window property, or an empty string when the window has no such
// property or a request fails. The length limit of 4096 is in 32-bit units, so at most 16 KB are
// read.
std::string Property(xcb_connection_t* x, xcb_window_t window, const char* name, xcb_atom_t type)
{
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr);
    if (!atom)
        return {};
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, atom->atom, type, 0, 4096), nullptr);
    // xcb hands its replies over to the caller, who frees them; free accepts the null of a failed
    // request.
    std::free(atom);
    std::string value;
    if (reply && xcb_get_property_value_length(reply) > 0)
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

// A viewable window, top-level or one level down (under a manager's frame),
// whose name holds the text.
bool WindowShows(xcb_connection_t* x, const std::string& text)
{
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    std::vector<xcb_window_t> windows;
    const auto children = [&](xcb_window_t parent) {
        std::vector<xcb_window_t> out;
        if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, parent), nullptr)) {
            xcb_window_t* list = xcb_query_tree_children(tree);
            // The list points into the reply, so it is copied out before the reply is freed.
            out.assign(list, list + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
        return out;
    };
    for (xcb_window_t top : children(root)) {
        windows.push_back(top);
        for (xcb_window_t inner : children(top))
            windows.push_back(inner);
    }
    for (xcb_window_t w : windows) {
        xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, w), nullptr);
        // A window can vanish between the tree query and this one, which leaves no reply. One that
        // is not viewable, itself or through an unmapped ancestor, does not count even if its
        // title matches.
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        if (viewable && Property(x, w, "_NET_WM_NAME", XCB_GET_PROPERTY_TYPE_ANY).find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Looks every 250 ms until the window shows, the time is up or the process has ended, so a program
// that dies at startup does not use up the whole wait.
bool WaitForWindow(xcb_connection_t* x, const std::string& text, bench::Process& process, int seconds)
{
    const double deadline = bench::NowMs() + seconds * 1000.0;
    while (bench::NowMs() < deadline && process.Running()) {
        if (WindowShows(x, text))
            return true;
        ::poll(nullptr, 0, 250);
    }
    return false;
}

bool WindowManagerRuns(xcb_connection_t* x)
{
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // A window manager that follows the EWMH convention sets this property on the root window, so
    // an empty value is taken to mean that none runs.
    return !Property(x, root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty();
}

// Returns the first match in PATH order, or an empty string when no directory has the program.
std::string OnPath(const std::string& program)
{
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(path, dir, ':');)
        if (::access((dir + "/" + program).c_str(), X_OK) == 0)
            return dir + "/" + program;
    return {};
}

void Print(const char* what, const Usage& u)
{
    std::printf("%-44s %7.2f %7.2f %9.2f   ", what, u.client, u.engine, u.client + u.engine);
    for (const auto& [p, name] : u.busiest)
        std::printf(" %s %.2f", name.c_str(), p);
    std::printf("\n");
    // Shows each row as soon as it is measured, even when the output goes to a pipe or file and
    // would be buffered.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = 60, settle = 15;
    std::string only, perfFolder;
    // Options come in pairs of name and value, so the loop advances by two. A last argument
    // without a value is not looked at, and an unknown name is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--settle") == 0)
            settle = std::max(0, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
        else if (std::strcmp(argv[i], "--perf") == 0)
            perfFolder = argv[i + 1];
    }
    const auto wanted = [&](const char* key) { return only.empty() || only == key; };
    // perf beside the measuring, when asked: it costs CPU of its own, so
    // figures taken with it are for finding what runs, not for the goal.
    const auto profile = [&](const char* key, pid_t pid) {
        // A null pointer means that no recording was asked for; the callers test it before
        // interrupting.
        if (perfFolder.empty())
            return std::unique_ptr<bench::Process>();
        fs::create_directories(perfFolder);
        // perf attaches to a process that already runs, so calling this after the settling time
        // keeps the startup out of the recording.
        return std::make_unique<bench::Process>(std::vector<std::string>{
            OnPath("perf"), "record", "-q", "--call-graph", "dwarf,32768", "-F", "500", "-p", std::to_string(pid), "-o",
            perfFolder + "/" + key + ".data"});
    };
    int screenNumber = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "room_idle_bench: no X server (xvfb-run -a -s '-screen 0 1600x1000x24' ...)\n");
        return 2;
    }
    std::unique_ptr<bench::Process> manager;
    if (!WindowManagerRuns(x)) {
        if (const std::string openbox = OnPath("openbox"); !openbox.empty()) {
            manager = std::make_unique<bench::Process>(std::vector<std::string>{openbox});
            // Starting the process does not mean it manages windows yet, so this waits up to 10 s
            // for it to announce itself on the root window.
            const double deadline = bench::NowMs() + 10000;
            while (!WindowManagerRuns(x) && bench::NowMs() < deadline)
                ::poll(nullptr, 0, 100);
        }
        if (!WindowManagerRuns(x))
            std::fprintf(stderr, "room_idle_bench: no window manager (install openbox); measuring without one\n");
    }

    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/ostrel-room-idle-bench-XXXXXX";
    const std::string scratch = ::mkdtemp(pattern);
    ::setenv("OSTREL_RUNTIME_DIR", (scratch + "/run").c_str(), 1);
    fs::create_directories(scratch + "/run");
    ::setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    bench::AllowEngineAsRoot();
    double load[3] = {};
    ::getloadavg(load, 3);
    // The load average of the last minute is printed because other work on the machine can disturb
    // the figures.
    std::printf("room_idle_bench: %d s each, after %d s to settle; load average %.1f\n", seconds, settle, load[0]);
    std::printf("%-44s %7s %7s %9s    busiest threads of the client\n", "percent of one core", "client", "engine",
                "together");
    int failed = 0;

    if (wanted("bare")) {
        bench::Process bare({std::string(OSTREL_BENCH_DIR) + "bare_web_window"});
        if (WaitForWindow(x, "baseline web pane", bare, 60)) {
            ::poll(nullptr, 0, settle * 1000);
            auto perf = profile("bare", bare.pid());
            Print("bare Qt window with one web engine pane", Measure(bare.pid(), seconds));
            if (perf)
                perf->Interrupt();
        } else {
            std::fprintf(stderr, "room_idle_bench: the baseline showed no window\n");
            ++failed;
        }
    }
    struct Scenario {
        const char* key;
        const char* name;
        std::vector<std::string> options;
    };
    // Numbers only the scenarios that run, giving each a folder of its own: room1 and room2, or
    // just room1 with --only crowded.
    int run = 0;
    for (const Scenario& s : {Scenario{"quiet", "quiet room 10001", {}},
                              Scenario{"crowded", "crowded room 10001 (300 users, churn 1/s)",
                                       {"--crowd", "10001:300", "--churn", "10001:1"}}}) {
        if (!wanted(s.key))
            continue;
        const std::string folder = scratch + "/room" + std::to_string(++run);
        // Declared ahead of the client, so that at the end of each pass the client object is
        // destroyed first and the server after it.
        bench::FakeServer server(s.options, scratch + "/fake.log");
        if (!server.ready()) {
            std::fprintf(stderr, "room_idle_bench: the fake community server did not start\n");
            ++failed;
            continue;
        }
        const std::string program = bench::ScratchProgram(folder);
        // Must come before the client starts, as the program is pointed at the server through its
        // folder.
        bench::PointAtServer(program, server.host());
        bench::Process client({program + "Lanmoor", "roomid=10001"});
        // A room window's caption: "视频房间(<room name>)".
        if (!WaitForWindow(x, "房间(", client, 120)) {
            std::fprintf(stderr, "room_idle_bench: %s: no room window\n", s.name);
            ++failed;
            // A scenario that fails is counted and skipped, and the next one still runs; the count
            // decides the exit code.
            continue;
        }
        ::poll(nullptr, 0, settle * 1000);
        auto perf = profile(s.key, client.pid());
        Print(s.name, Measure(client.pid(), seconds));
        if (perf)
            perf->Interrupt();
    }
    std::printf("goal: quiet room under 2, crowded room under 15 (client and engine together)\n");
    fs::remove_all(scratch);
    xcb_disconnect(x);
    // 1 when a scenario could not be measured, else 0; missing the goal does not change it. A
    // missing X server has already returned 2.
    return failed ? 1 : 0;
}
