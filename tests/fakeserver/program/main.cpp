// The fake community server as a program, for running the client against it
// on one machine. Every side listens on one loopback address.
#include "fake_side.h"
#include "loopback_address.h"
#include "resource_side.h"
#include "web_side.h"

#include <arpa/inet.h>
#include <csignal>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace {

// One line per side of the fake server.
std::vector<std::unique_ptr<FakeSide>> MakeSides()
{
    std::vector<std::unique_ptr<FakeSide>> sides;
    // This order is the one in which main prints the help, offers options, starts, describes and
    // stops the sides.
    sides.push_back(MakeHallSide());
    sides.push_back(MakeWebSide());
    sides.push_back(MakeRoomSide());
    sides.push_back(MakeSoapSide());
    sides.push_back(MakeAvSide());
    sides.push_back(MakeResourceSide());
    return sides;
}

// The handler does nothing but set this flag, because little else may be done inside a signal
// handler; main polls it and does the stopping.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

void PrintHelp(const std::vector<std::unique_ptr<FakeSide>>& sides)
{
    std::cout << "Usage: fake_community_server [--host 127.0.0.1] [options]\n"
                 "A stand-in for the community's servers on this machine, on loopback only.\n"
                 "  --host ADDRESS         an address inside 127.0.0.0/8 (default 127.0.0.1)\n"
                 "  --help                 this text\n";
    for (const auto& side : sides)
        side->PrintOptions(std::cout);
    std::cout << "Stops on Ctrl+C.\n";
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::unique_ptr<FakeSide>> sides = MakeSides();
    std::string host = "127.0.0.1";
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            PrintHelp(sides);
            return 0;
        }
        // From here on an option takes one value, so a name in last place is refused with exit
        // code 2.
        if (i + 1 >= argc) {
            std::cerr << name << ": needs a value (see --help)\n";
            return 2;
        }
        std::string value = argv[++i];
        if (name == "--host") {
            host = value;
            continue;
        }
        // Every side sees every option: some (the second room server's port) concern two.
        std::string error;
        // A side that knows an option but dislikes its value can return true and fill error, so
        // being taken is tracked apart from error and the unknown-option text does not replace the
        // side's own message.
        bool taken = false;
        for (const auto& side : sides)
            if (side->TakeOption(name, value, error))
                taken = true;
        if (!taken)
            error = "unknown option " + name + " (see --help)";
        if (!error.empty()) {
            std::cerr << error << "\n";
            return 2;
        }
    }
    in_addr address{};
    if (!fake::ParseLoopbackAddress(host, address)) {
        std::cerr << "--host must be an address inside 127.0.0.0/8\n";
        return 2;
    }
    // Installed before any side starts, so a Ctrl+C during start-up sets the flag and the loop
    // below ends at once, on the way to the Stop calls.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    for (const auto& side : sides) {
        std::string error;
        if (!side->Start(host, error)) {
            std::cerr << side->Name() << ": " << error << "\n";
            // Stops all sides, also those whose Start was never called, so Stop has to work on a
            // side that holds no server yet.
            for (const auto& started : sides)
                started->Stop();
            return 1;
        }
        side->Describe(std::cout);
    }
    // endl flushes, so a script reading the output through a pipe sees this line as soon as all
    // sides are up.
    std::cout << "ready" << std::endl;
    while (!g_stop)
        ::usleep(100000);
    for (const auto& side : sides)
        side->Stop();
    return 0;
}
