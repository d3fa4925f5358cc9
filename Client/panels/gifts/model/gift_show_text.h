// The texts of a gift's shows: the names under the anonymous rule, the star
// movie's call, the marquee line and the strip's slide.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <cstddef>
#include <optional>

// A sender or receiver of a gift as the viewer may see it.
struct GiftParty {
    LONG id = 0;
    bool inRoom = false; // found in the room's user table
    CString name;
    DWORD role = 0;
    bool hidden = false; // the notice's hidden byte
};
struct GiftViewer {
    LONG id = 0;
    DWORD role = 0;
    DWORD extraFlags = 0; // the hall record's extra flag word
};

// "神秘人" for hidden system managers, for hidden patrol managers unless the
// viewer is a system manager, and for hidden VIP 6 and 7 users unless the
// viewer is a manager or passes VIP 4; never for the viewer. A user the room
// does not hold is "(id)".
CString AnonymousGiftName(const GiftParty& party, const GiftViewer& viewer);

// "&", "<", ">", "'" and quotation marks as XML references.
CString EscapeXmlText(const CString& text);

// The star movie's showGiftFlash call; every text is escaped.
CString ShowGiftFlashCall(const CString& pictureFolder, LONG pictureNumber, LONG count, const CString& sender,
                          const CString& receiver, LONG partnerId);

bool IsStarCount(LONG count);

// The marquee line of a gift anywhere in the community.
struct MarqueeGift {
    CString picturePath; // relative to the program folder
    int pictureWidth = 50;
    LONG count = 0;
    CString sender, receiver; // as shown: "name(id)" or "神秘人"
    CString unit, propName, message, timeText;
    CString serverPrefix;     // the named server, or empty
    BYTE serverNumber = 0;
    BYTE pictureKind = 0;     // 3: pictures only
    LONG roomId = 0;
};
// The text part and the same without markup (the caller measures it); the
// names, the message and the catalogue's words are escaped for HTML.
struct MarqueeText {
    CString html, plain;
};
MarqueeText ComposeMarqueeText(const MarqueeGift& gift);
// The most pictures a line repeats: the count is the server's, and one
// picture per unit of a large one would exhaust memory.
constexpr LONG kMaxMarqueePictures = 100;
// The whole line: the head with its width, the pictures (one per unit, at
// most kMaxMarqueePictures), the text.
CString ComposeMarqueeLine(const MarqueeGift& gift, const MarqueeText& text, int width);
// The width of a line with the pictures it shows.
int MarqueeLineWidth(int measured, LONG count, int pictureWidth);
// The picture's width at height 50 (50 when the height is 0).
int MarqueePictureWidth(int width, int height);
// value × 1,800 ms, capped at the largest int32.
LONG MarqueeDuration(LONG value);
// "(%m.%d %H:%M)" in local time.
CString MarqueeTimeText(long long time);

// How many bytes of a gift record to keep: the fixed part and its data,
// never more than the block holds.
size_t GiftRecordCopyLength(WORD dataLength, size_t available);
// The offset of the first further record behind the data area, when a
// whole fixed part of it lies within the block.
std::optional<size_t> FurtherGiftRecordOffset(WORD dataLength, size_t available);

// One 30 ms tick of the gift show strip: in at 20 px until the content is
// fully in, across at 5 px until the room's width is passed, out at 20 px;
// phase 3 ends the strip.
struct StripMotion {
    int phase = 0;
    int offset = 0;
};
// True on the tick that ends the strip (the motion starts afresh).
bool StepGiftStrip(StripMotion& motion, int contentWidth, int roomWidth);
