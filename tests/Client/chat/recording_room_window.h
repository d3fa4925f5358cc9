// A room window that keeps what the chat asked of it, and the viewer's
// chat settings.
#pragma once

#include "chat_preferences.h"
#include "chat_room_window.h"

#include <algorithm>
#include <vector>

// Test doubles for the room window and the viewer's settings, plus two helpers that read the bytes
// of a sent record. Calls from the chat code are stored in public vectors for a test to inspect,
// while return values come from public fields that a test sets beforehand. HasWatcher is the
// exception: it answers from what AddWatcher recorded.
class RecordingRoomWindow : public IChatRoomWindow {
public:
    struct Sent {
        std::vector<BYTE> record;
        int length;
        DWORD target;
        DWORD target2;
    };

    void ShowSystemMessage(const CString& text, int kind) override { messages.push_back({text, kind}); }
    void SetUserManagerFlag(DWORD userId, int mark) override { managerFlags.push_back({userId, mark}); }
    void MicStateChanged(int state, DWORD userId) override { micStates.push_back({state, userId}); }
    bool HasWatcher(DWORD userId) const override
    {
        return std::find(watchers.begin(), watchers.end(), userId) != watchers.end();
    }
    void AddWatcher(DWORD userId) override { watchers.push_back(userId); }
    // The array reference fixes the size at compile time, so the copy stays inside the record.
    // gifts[i] and giftExtras[i] come from the same call.
    void ShowGift(const BYTE (&record)[kGiftShowRecordSize], int extra) override
    {
        gifts.emplace_back(record, record + kGiftShowRecordSize);
        giftExtras.push_back(extra);
    }
    void AddRoomChat(const QueuedChatRecord& record) override { roomChats.push_back(record); }
    // Copies the bytes, since the caller's buffer may be gone when a test looks. The pointer
    // carries no size, so length must be non-negative and within the buffer. The attempt is
    // recorded even when sendResult is false.
    bool SendChat(const void* record, int length, DWORD target, DWORD target2) override
    {
        const BYTE* bytes = static_cast<const BYTE*>(record);
        sent.push_back({std::vector<BYTE>(bytes, bytes + length), length, target, target2});
        return sendResult;
    }

    struct Message {
        CString text;
        int kind;
    };
    std::vector<Message> messages;
    std::vector<std::pair<DWORD, int>> managerFlags;
    std::vector<std::pair<int, DWORD>> micStates;
    std::vector<DWORD> watchers;
    std::vector<std::vector<BYTE>> gifts;
    std::vector<int> giftExtras;
    std::vector<QueuedChatRecord> roomChats;
    std::vector<Sent> sent;
    bool sendResult = true;
};

class FakeChatPreferences : public IChatPreferences {
public:
    int PrivateChatShown() const override { return privateShown; }
    int PublicChatShown() const override { return publicShown; }
    int ColourBarsHidden() const override { return colourBarsHidden; }
    int AutoReplyStatus() const override { return replyStatus; }
    CString CustomAutoReply() const override { return customReply; }
    const std::vector<CString>& SavedAutoReplies() const override { return savedReplies; }
    // The pointer refers to this object's own field, so it must not outlive the fake.
    const TextFormat* ChatTextFormat() const override { return hasFormat ? &format : nullptr; }
    DWORD OwnState() const override { return ownState; }

    int privateShown = 1;
    int publicShown = 1;
    int colourBarsHidden = 0;
    int replyStatus = 0;
    CString customReply = u"自定义回复";
    std::vector<CString> savedReplies = {u"外出就餐，稍后联系您", u"工作中，请勿打扰"};
    bool hasFormat = true;
    TextFormat format = {};
    DWORD ownState = 0;
};

// The text of a sent chat record: UTF-16 from byte 100 to its length.
inline CString SentText(const std::vector<BYTE>& record)
{
    std::u16string text;
    // Testing at + 1 keeps an odd last byte from being paired with one past the end. A record of
    // 104 bytes gives two units, from 100 and 102; one of 100 bytes or fewer gives an empty text.
    for (size_t at = 100; at + 1 < record.size(); at += 2)
        text += static_cast<char16_t>(record[at] | (record[at + 1] << 8));
    return CString(std::move(text));
}

// Low byte first: 05 01 reads as 0x0105, which is 261. The record must hold at least two bytes, as
// nothing checks it.
inline int SentKind(const std::vector<BYTE>& record)
{
    return record[0] | (record[1] << 8);
}
