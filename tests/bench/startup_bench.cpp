// How long Lanmoor takes from its start until the X server maps its first
// window (the login dialog), against a bare Qt program showing one dialog.
// Runs under an X server (xvfb-run): the two start alternately, each round
// timed from fork to the MapNotify the server reports for a new top-level
// window; the programs are not told anything. Prints both medians and their
// ratio. Then the time from the start to the main window with the hall,
// which a saved account logging in by itself to the fake community server
// brings up.
//
//     xvfb-run -a build/bench/startup_bench [rounds]
#include <xcb/xcb.h>

#include "scratch_client.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/select.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string WindowName(xcb_connection_t* x, xcb_window_t window)
{
    static const xcb_atom_t netName = [x] {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, 12, "_NET_WM_NAME"), nullptr);
        const xcb_atom_t value = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
        return value;
    }();
    std::string name;
    for (xcb_atom_t property : {netName, xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        if (reply && xcb_get_property_value_length(reply) > 0)
            name.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
        std::free(reply);
        if (!name.empty())
            break;
    }
    return name;
}

// Milliseconds from fork to the first map of a window that is not an
// override-redirect one (menus, tooltips) and whose name holds `title`
// (any name when empty); -1 when none came in 30 s.
double TimeToMap(xcb_connection_t* x, const std::string& program, const std::string& title = {})
{
    xcb_flush(x);
    while (xcb_generic_event_t* stale = xcb_poll_for_event(x))
        std::free(stale);
    const double start = bench::NowMs();
    bench::Process child({program});
    if (std::getenv("STARTUP_BENCH_VERBOSE"))
        std::fprintf(stderr, "started %s at %.1f ms\n", program.c_str(), start);
    double ms = -1;
    const int fd = xcb_get_file_descriptor(x);
    while (ms < 0 && bench::NowMs() - start < 30000) {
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
            const double at = bench::NowMs() - start;
            const std::string name = WindowName(x, map->window);
            if (std::getenv("STARTUP_BENCH_VERBOSE"))
                std::fprintf(stderr, "%8.1f ms map %s%s\n", at, name.c_str(), map->override_redirect ? " (override)" : "");
            if (!map->override_redirect && (title.empty() || name.find(title) != std::string::npos))
                ms = at;
        }
        std::free(event);
    }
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
    const int hallRounds = std::max(1, rounds / 3);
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
    const std::string lanmoor = bench::ScratchProgram(scratch + "/first") + "Lanmoor";
    const std::string runtime = scratch + "/run";
    fs::create_directories(runtime);
    ::setenv("OSTREL_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    bench::AllowEngineAsRoot();
    const std::string bare = std::string(OSTREL_BENCH_DIR) + "bare_dialog";
    const auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "startup_bench: %s\n", what.c_str());
        fs::remove_all(scratch);
        return 1;
    };

    // One start of each first, untimed: the file cache warms the same for both.
    TimeToMap(x, lanmoor);
    TimeToMap(x, bare);
    std::vector<double> lanmoorMs, bareMs;
    for (int i = 0; i < rounds; ++i) {
        for (auto [program, times] : {std::pair{&lanmoor, &lanmoorMs}, std::pair{&bare, &bareMs}}) {
            const double ms = TimeToMap(x, *program);
            if (ms < 0)
                return fail(*program + " mapped no window");
            times->push_back(ms);
        }
    }

    // From the start to the main window, which shows once the saved account
    // has logged in by itself, with the hall in it.
    std::vector<double> hallMs;
    {
        bench::FakeServer server({}, scratch + "/fake.log");
        if (!server.ready())
            return fail("the fake community server did not start");
        const std::string program = bench::ScratchProgram(scratch + "/hall");
        bench::PointAtServer(program, server.host());
        for (int i = 0; i < hallRounds + 1; ++i) {
            const double ms = TimeToMap(x, program + "Lanmoor", "(tester)");
            if (ms < 0)
                return fail("no hall after the automatic login (" + program + ")");
            if (i > 0) // the first warms the file cache for the engine
                hallMs.push_back(ms);
        }
    }
    fs::remove_all(scratch);
    xcb_disconnect(x);
    const double lanmoorMedian = Median(lanmoorMs), bareMedian = Median(bareMs);
    std::printf("rounds %d\nLanmoor to its first window: median %.1f ms\n"
                "bare Qt dialog program:       median %.1f ms\nratio %.2f (goal at most 1.5)\n"
                "Lanmoor to the hall after an automatic login: median %.1f ms of %d\n",
                rounds, lanmoorMedian, bareMedian, lanmoorMedian / bareMedian, Median(hallMs), hallRounds);
    return 0;
}
