// SkelderLink: the desktop's handler of zwlive:// links. A room link goes
// to the running client as the bridge sends it; a page link opens the page
// in the browser. Anything else is refused with one line on stderr.
#include "bridge_texts.h"
#include "copydata.h"
#include "exe_client_impl.h"
#include "link_command.h"
#include "window_message_sender.h"
#include "window_table.h"

#include <cstdio>
#include <unistd.h>

using namespace skelder;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "SkelderLink: usage: SkelderLink zwlive://...\n");
        return 1;
    }
    const DesktopLink link = ReadDesktopLink(argv[1]);
    if (link.kind == DesktopLink::Kind::Refused) {
        std::fprintf(stderr, "SkelderLink: %s\n", link.why.c_str());
        return 1;
    }
    if (link.kind == DesktopLink::Kind::OpenWeb) {
        SystemOutlets().launch(link.text);
        return 0;
    }
    CAppWindowTable table;
    HWND window = table.FindWindow(static_cast<DWORD>(::getpid()));
    std::u16string bytes = link.text;
    COPYDATASTRUCT data{COPYDATA_ENTER_ROOM, static_cast<DWORD>(2 * link.text.size() + 2), bytes.data()};
    DWORD_PTR result = 0;
    if (!window || !SendWindowMessageTimeout(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), 5000, &result)) {
        std::fprintf(stderr, "SkelderLink: no running client took the room link\n");
        return 1;
    }
    return 0;
}
