// How long Lanmoor takes from its start until the X server maps its first
// window (the login dialog), against a bare Qt program showing one dialog.
// Runs under an X server (xvfb-run): the two start alternately, each round
// timed from fork to the MapNotify the server reports for a new top-level
// window; the programs are not told anything. Prints both medians and their
// ratio.
//
//     xvfb-run -a build/bench/startup_bench [rounds]
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The build's program folder without the program's libraries, with Lanmoor
// linked in: a start that writes its folders and settings there, not into
// the build.
std::string ScratchProgram(const std::string& scratch)
{
    const std::string bin = OSTREL_PROGRAM_DIR;
    const std::string program = scratch + "/program/";
    fs::create_directories(program);
    for (const auto& entry : fs::directory_iterator(bin)) {
        const std::string name = entry.path().filename().string();
        if (name == "Lanmoor" || name.ends_with(".so"))
            continue;
        fs::copy(entry.path(), program + name, fs::copy_options::recursive);
    }
    std::error_code error;
    fs::create_hard_link(bin + "Lanmoor", program + "Lanmoor", error);
    if (error)
        fs::copy_file(bin + "Lanmoor", program + "Lanmoor");
    return program + "Lanmoor";
}

// Milliseconds from fork to the first map of a window that is not an
// override-redirect one (menus, tooltips); -1 when none came in 30 s.
double TimeToFirstMap(xcb_connection_t* x, const std::string& program)
{
    xcb_flush(x);
    while (xcb_generic_event_t* stale = xcb_poll_for_event(x))
        std::free(stale);
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    double ms = -1;
    const int fd = xcb_get_file_descriptor(x);
    while (ms < 0 && Clock::now() - start < std::chrono::seconds(30)) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            fd_set read;
            FD_ZERO(&read);
            FD_SET(fd, &read);
            timeval wait{0, 100000};
            ::select(fd + 1, &read, nullptr, nullptr, &wait);
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (!map->override_redirect)
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        std::free(event);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return ms;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    int screenNumber = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "startup_bench: no X server (run it with xvfb-run -a)\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);

    char pattern[] = "/tmp/ostrel-startup-bench-XXXXXX";
    const std::string scratch = ::mkdtemp(pattern);
    const std::string lanmoor = ScratchProgram(scratch);
    const std::string runtime = scratch + "/run";
    fs::create_directories(runtime);
    ::setenv("OSTREL_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::string bare = std::string(OSTREL_BENCH_DIR) + "bare_dialog";

    // One start of each first, untimed: the file cache warms the same for both.
    TimeToFirstMap(x, lanmoor);
    TimeToFirstMap(x, bare);
    std::vector<double> lanmoorMs, bareMs;
    for (int i = 0; i < rounds; ++i) {
        for (auto [program, times] : {std::pair{&lanmoor, &lanmoorMs}, std::pair{&bare, &bareMs}}) {
            const double ms = TimeToFirstMap(x, *program);
            if (ms < 0) {
                std::fprintf(stderr, "startup_bench: %s mapped no window\n", program->c_str());
                fs::remove_all(scratch);
                return 1;
            }
            times->push_back(ms);
        }
    }
    fs::remove_all(scratch);
    xcb_disconnect(x);
    const double lanmoorMedian = Median(lanmoorMs), bareMedian = Median(bareMs);
    std::printf("rounds %d\nLanmoor to its first window: median %.1f ms\n"
                "bare Qt dialog program:       median %.1f ms\nratio %.2f (goal at most 1.5)\n",
                rounds, lanmoorMedian, bareMedian, lanmoorMedian / bareMedian);
    return 0;
}
