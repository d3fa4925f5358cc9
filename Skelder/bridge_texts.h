// What the bridge makes of a page's values before anything leaves it: the
// text of a copy-data message, the room link, and the address handed to the
// browser for OpenUrl. Pure functions; nothing here sends or starts.
#pragma once

#include "wintypes.h"

#include <optional>
#include <string>

namespace skelder {

constexpr DWORD COPYDATA_PLAY_URL = 12000;
constexpr DWORD COPYDATA_ENTER_ROOM = 12007;
constexpr DWORD COPYDATA_ADD_PLAY_URL = 12008;
constexpr DWORD COPYDATA_NOTIFY = 12009;

// A page's text: null stands for a null text, which reads as empty.
using PageText = const std::u16string*;

// The characters a copy-data message carries for (text, nTextLen): the first
// nTextLen of them, never more than the text has; followed by a zero they
// make cbData = 2n + 2. Nothing for a negative length.
std::optional<std::u16string> CopyDataText(PageText text, LONG nTextLen);

// "zwlive://EnterRoom/?chnlid=%d&roomid=%d&ip=%s". The address must be a
// dotted number (digits and dots, at most 15 characters): anything else could
// add keys of its own to the link, and gives nothing.
std::optional<std::u16string> EnterRoomText(LONG channelId, LONG roomId, PageText address);

// Each byte as "%2x" formats it: two lower-case digits, a blank and one digit
// below 16. Empty when twice the byte count would pass 2,048.
std::string HexEncodeBytes(const std::string& bytes);

// What OpenUrl hands the browser, as one argument: a text that starts with
// "zwlive://" as it stands (one holding it further on: nothing); any other text's first nTextLen characters in
// UTF-8 (at most 1,023 bytes, else nothing), hex-encoded after
// "zwlive://OpenWeb/?url=". Nothing for a null text or a negative length.
std::optional<std::u16string> OpenUrlTarget(PageText text, LONG nTextLen);

} // namespace skelder
