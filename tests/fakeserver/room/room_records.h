// The records the fake room server writes inside its items, from their byte
// layouts: the room info, broadcast and chat line records, the room's chat
// settings and the command results. Texts arrive as UTF-8 and are written as
// each record carries them.
#pragma once

#include <cstdint>
#include <string>

namespace fake {

constexpr size_t kRoomInfoBytes = 180;
constexpr size_t kBroadcastBytes = 1104;
constexpr size_t kChatRecordBytes = 540;
constexpr size_t kChatSettingsBytes = 16;
constexpr size_t kUserCommandBytes = 140;
constexpr size_t kUnmuteCommandBytes = 148;
constexpr size_t kManagerResultBytes = 24;

// UTF-16LE bytes of a UTF-8 text (no terminator); bad sequences become U+FFFD.
std::string Utf16Bytes(const std::string& utf8);

struct RoomInfo {
    int32_t roomId = 0;
    std::string name;         // UTF-8, 64 bytes at 12
    int32_t managerId = 0;    // at 80
    uint16_t roomValue = 0;   // at 84
    uint32_t avAddress = 0;   // at 96, network order
    std::string password;     // UTF-8, the 64 bytes from 112
    uint16_t avPort = 0;      // at 176
};
std::string WriteRoomInfo(const RoomInfo& info);

// A broadcast (item 7) of the kind: name at 16, text at 80, both UTF-8.
std::string WriteBroadcast(int32_t kind, const std::string& name, const std::string& text);

// One chat line as members receive it: the addressee at 4, the sender at 12,
// the second target (a whisper's addressee) at 16, the room at 20 and, from 28, the chat record (kind, length, the text
// format, the UTF-16 text). The format is the colour at 32 and the font
// from 36: its height at 36, weight at 52 and face (32 UTF-16 units) at 64;
// with no face it stays zero.
struct ChatLine {
    int32_t addressee = 0;
    int32_t senderId = 0;
    int32_t secondTarget = 0;
    int32_t roomId = 0;
    uint16_t kind = 257;
    std::string text; // UTF-8
    uint32_t colour = 0;   // 0x00BBGGRR
    std::string fontFace;  // UTF-8
    int32_t fontHeight = 0;
    int32_t fontWeight = 0;
};
std::string WriteChatLine(const ChatLine& line);

// The room's chat settings as 0x1FFD carries them: option flags at 8, the
// speaking interval in seconds at 12.
std::string WriteChatSettings(uint32_t flags, int32_t interval);

// The answer to a manager or deputy-owner change (notice sub-command 6):
// operation at 4, success at 6, target at 8, room at 12, actor at 16, code at 20.
std::string WriteManagerResult(int16_t operation, int32_t target, int32_t roomId, int32_t actor, int32_t code);

} // namespace fake

namespace fake {

// A text in the ANSI code page (GBK) from UTF-8; what cannot be written becomes "?".
std::string GbkBytes(const std::string& utf8);

// The answer to a temporary-manager request and the room's notice of it
// (20 bytes): operation at 2 (0 add, 1 remove), code at 4, role kind at 6
// (0 a temporary manager), actor at 8, target at 12, room at 16.
std::string WriteTempManagerResult(int16_t operation, int16_t code, int32_t actor, int32_t target, int32_t roomId);

// One gift as the room tells of it (0x200E sub-command 1): a 68-byte head,
// then the names and the note, each an int32 byte length and UTF-16 text.
struct GiftNotice {
    int32_t senderId = 0;
    int32_t receiverId = 0;
    int32_t propId = 0;
    int32_t count = 1;        // the direct line's count, at 16
    int32_t units = 1;        // the summary's count and the unit lines, at 24
    int32_t base = 0;         // the running total starts here, at 36
    int32_t roomId = 0;
    uint8_t serverNumber = 0;
    uint8_t pictureKind = 0;  // 1 or 2: a picture a unit
    int32_t time = 0;         // seconds since 1970
    bool senderHidden = false;
    bool receiverHidden = false;
    int32_t otherRoomId = 0;  // the receiver is in that room when not 0
    uint32_t money = 0;
    std::string senderName, receiverName, note; // UTF-8
    // The data area as it stands (length-prefixed UTF-16 strings) in place
    // of the three names, when not empty.
    std::string nameBlock;
    // How the gift settled: the sender's new balance (at 20) and which of
    // its balances that is (47: 0 account, 1 money), the value the receiver
    // gets (28) and which balance (34), subtracted when set (35), and the
    // result (32: 0, or 0x5502 when the balance is too low).
    int32_t senderBalance = 0;
    uint8_t senderBalanceKind = 0;
    int32_t receiverValue = 0;
    uint8_t receiverBalanceKind = 0;
    bool subtract = false;
    uint16_t result = 0;
};
constexpr uint16_t kGiftBalanceTooLow = 0x5502;
std::string WriteGiftNotice(const GiftNotice& gift);

// A horn (1104 bytes, item 7 of kind 3 or 5, or item 26): the source kind
// at 4, the sender's name at 16 (UTF-8), and at 80 the horn's chat record
// as senders write it, never converted: the horn kind at 0 (1 a system
// broadcast, 4 a manager's message), its length at 2, the UTF-16 text at 100.
std::string WriteHorn(int32_t source, const std::string& name, uint16_t hornKind, const std::string& text);

// An entrance car (item 25, 76 bytes): owner at 0, car number at 4, the
// car's name at 8 (UTF-8, 32 bytes).
std::string WriteCarRecord(int32_t userId, int32_t carNumber, const std::string& name);

} // namespace fake

namespace fake {

// Item 17, the AV server list (540 bytes): the default servers of the two
// network areas and their ports, then the candidate text
// "a.b.c.d[:port],...;a.b.c.d[:port],..." from byte 28.
std::string WriteAvServerList(uint32_t area1, uint32_t area2, uint16_t port1, uint16_t port2, const std::string& list);
// Item 30, the AV parameters (20 bytes): byte 7 = 0 asks for the engine's
// own defaults.
std::string WriteAvParams();
// Item 13 and the mic request's record (16 bytes).
std::string WriteMicRecord(int32_t ownId, int32_t operation, int32_t seat, int32_t targetId);

} // namespace fake
