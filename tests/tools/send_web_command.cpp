// Sends the running client a web command as the page bridge does: the main
// window is found by its class and gets WM_COPYDATA {code, 2n+2 bytes, the
// UTF-16 text with its terminator}, waiting at most 5000 ms, or WAIT_MS when given
// (a scenario hands it what is left of its own deadline).
//
//   send_web_command CODE TEXT [WAIT_MS]
// Prints the window's answer; ends 1 when no client runs or it did not answer.
#include "cross_process_send.h"
#include "textconv.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s CODE TEXT [WAIT_MS]\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    unsigned long code = std::strtoul(argv[1], &end, 10);
    if (!end || *end) {
        std::fprintf(stderr, "send_web_command: the code must be a number\n");
        return 2;
    }
    unsigned long waitMs = 5000;
    if (argc == 4) {
        waitMs = std::strtoul(argv[3], &end, 10);
        if (!end || *end || waitMs == 0) {
            std::fprintf(stderr, "send_web_command: the wait must be a number of milliseconds\n");
            return 2;
        }
    }
    HWND window = FindCrossProcessWindow(u"CZWPeldraFrame");
    if (!window) {
        std::fprintf(stderr, "send_web_command: no client is running\n");
        return 1;
    }
    std::u16string text = Utf8ToWide(argv[2]);
    COPYDATASTRUCT data{code, static_cast<DWORD>(2 * text.size() + 2), text.data()};
    DWORD_PTR result = 0;
    if (!SendCrossProcessMessageTimeout(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                        SMTO_ABORTIFHUNG | SMTO_BLOCK, static_cast<UINT>(waitMs), &result)) {
        std::fprintf(stderr, "send_web_command: the client did not answer\n");
        return 1;
    }
    std::printf("%s\n", result ? "TRUE" : "FALSE");
    return 0;
}
