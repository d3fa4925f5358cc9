// A recording room window and a small face catalogue for the chat input's
// send path.
#pragma once

#include "catalogue_files.h"
#include "chat_input_sender.h"
#include "cstring_print.h"

#include <cstring>
#include <map>
#include <vector>

// Keeps a decoded copy of one send, so tests can compare text instead of record bytes.
struct SentChat {
    int kind = 0;
    CString text;
    int length = 0;
    DWORD target = 0;
    DWORD target2 = 0;
    TextFormat format{};
};

struct SystemLine {
    CString text;
    int kind = 0;
};

// The users map decides who is in the room, and output is split by route: sent records, system
// messages, and chat lines shown only locally.
class RecordingInputRoom : public IChatInputRoom {
public:
    void ShowSystemMessage(const CString& text, int kind) override { system.push_back({text, kind}); }
    void AddChatMessage(const ChatMsgRecord& record) override
    {
        local.push_back({GetChatMsgText(record), record.kind});
    }
    bool GetUserRole(DWORD userId, DWORD& role) const override
    {
        // Someone absent from the map counts as having left, and the role is then not written.
        const auto found = users.find(userId);
        if (found == users.end())
            return false;
        role = found->second;
        return true;
    }
    DWORD RoomSettingsFlags() const override { return roomFlags; }
    bool SendChatRecord(const ChatSendRecord& record, int length, DWORD target, DWORD target2) override
    {
        // The record is stored even when accept is false; that flag only changes the answer. A
        // test of a refused send must therefore not take the size of sent as proof of delivery.
        SentChat chat;
        chat.kind = record.kind;
        chat.length = length;
        chat.target = target;
        chat.target2 = target2;
        chat.format = record.format;
        // The record's length is in bytes and includes the header, while the text is UTF-16. A
        // payload of 10 bytes gives 5 characters.
        const int units = (record.length - kChatRecordHeader) / 2;
        std::vector<char16_t> text(units);
        std::memcpy(text.data(), record.payload, units * 2);
        chat.text = CString(text.data(), units);
        sent.push_back(chat);
        return accept;
    }

    std::map<DWORD, DWORD> users;
    DWORD roomFlags = 0xFF;
    bool accept = true;
    std::vector<SentChat> sent;
    std::vector<SystemLine> system;
    std::vector<SystemLine> local;
};

// Faces 0A01 (free), 0C01 (member) and 0D01 (crown).
inline CCatalogueFiles SmallFaceCatalogue()
{
    CCatalogueFiles catalogue;
    auto face = [](const char16_t* code) {
        // Zero-initialised, so the copied code and path stay terminated as long as they are
        // shorter than their arrays.
        FaceEntry entry{};
        std::u16string_view text(code);
        std::copy(text.begin(), text.end(), entry.id);
        const std::u16string_view path(u"Face\\x.gif");
        std::copy(path.begin(), path.end(), entry.path);
        return entry;
    };
    // The free face sits in a group of its own, the member and crown faces together in the second.
    catalogue.Faces = {{face(u"0A01")}, {face(u"0C01"), face(u"0D01")}};
    return catalogue;
}

// Role words.
constexpr DWORD kPlain = 0, kVip1 = 0x2, kVip3 = 0x200, kVip4 = 0x400, kSysManager = 0x4,
                kPatrol = 0x44, kVip7 = 0x400000, kRoomOwner = 0x200000, kRoomManager = 0x8,
                kSeller = 0x20, kInvisible = 0x80;
// The sender tests expect this id to be treated as an unregistered guest, with the shorter input
// limit.
constexpr DWORD kGuestId = 1000000005;
