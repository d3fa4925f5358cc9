// Fuzz target for what pages and other programs send the client: the
// WM_COPYDATA text, both command grammars, the hexadecimal UTF-8 values and
// the JSON of an outside sign-in. The input is read as UTF-16 units.
#include "room_entry_rules.h"
#include "third_login_reply.h"
#include "web_command_inbox.h"
#include "web_command_text.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    COPYDATASTRUCT copy{12009, static_cast<DWORD>(size), bytes.data()};
    PendingWebCommand pending;
    StoreWebCommand(pending, copy, false, 0);
    const CString& text = pending.text;
    RoomLinkValues link = ParseRoomLink(text);
    (void)link.AddressFor(2);
    UserCommand command = ParseUserCommand(text);
    HallUserRecord user{};
    ReadThirdLoginReply(command.json.IsEmpty() ? text : command.json, user);
    DecodeHexUtf8(text);
    ParseStreamUrl(text);
    IsPlayableStreamUrl(text);
    return 0;
}
