// The send path of the chat input bars: the viewer's length limit, the send
// and notice modes, the room's speaking rules, the filters, the line with its
// addressee and the chat record handed to the room window. Both bars share
// it; the new-style bar adds its check for invisible speakers and blanks "&".
#pragma once

#include "catalogue_files.h"
#include "chat_msg_record.h"
#include "chat_records.h"
#include "chat_sender.h"
#include "cstring.h"
#include "text_format.h"
#include "wintypes.h"

// What the bar asks of the room window it belongs to.
class IChatInputRoom {
public:
    virtual ~IChatInputRoom() = default;
    virtual void ShowSystemMessage(const CString& text, int kind) = 0;
    // A line shown only here, never sent.
    virtual void AddChatMessage(const ChatMsgRecord& record) = 0;
    // The role word of a user present in the room; false when absent.
    virtual bool GetUserRole(DWORD userId, DWORD& role) const = 0;
    // The room's chat-settings flags (bit 0x20: invisible users may speak).
    virtual DWORD RoomSettingsFlags() const = 0;
    // Sends the record through the room connection and echoes it; false
    // when it did not leave.
    virtual bool SendChatRecord(const ChatSendRecord& record, int length, DWORD target, DWORD target2) = 0;
};

// The viewer as the bar sees it when a line is sent.
struct ChatInputViewer {
    DWORD userId = 0;
    DWORD roomRole = 0; // role word of the own room record
    DWORD badge = 0;    // the own event badge word
    DWORD hallRole = 0; // role word of the account
    CString nick;       // the account's nickname
};

enum class ChatInputStyle { Standard, New };

constexpr int kChatInputKindAuto = 0;
constexpr int kChatInputWhisper = 256;
constexpr int kChatInputPublic = 257;
constexpr int kChatInputColourBar = 261;
constexpr int kChatInputTempNotice = 266;

enum class ChatInputMode { Chat = 0, Notice = 1 };

struct ChatInputOutcome {
    bool sent = false;       // a record left
    bool emptyEntry = false; // the entry is emptied (only when sent)
};

class CChatInputSender {
public:
    CChatInputSender(ChatInputStyle style, const CCatalogueFiles& catalogue);

    // Null while the bar has no room window: refusals then show nothing and
    // nothing is sent.
    void SetRoom(IChatInputRoom* room) { m_room = room; }
    // The viewer, the chat format and whether the room was entered through
    // the second partner site, read afresh before each line.
    void SetViewer(const ChatInputViewer& viewer) { m_viewer = viewer; }
    void SetTextFormat(const TextFormat* format) { m_format = format; }
    void SetPartnerRoomRv(bool rv) { m_partnerRv = rv; }

    void SetVipOnly(int on) { m_vipOnly = on; }
    void SetRegisteredOnly(int on) { m_registeredOnly = on; }
    void SetSpeakInterval(unsigned ticks) { m_interval = ticks; }
    // The room's chat settings as they arrive: 0x01 clear makes the room
    // VIP-only, set gives the interval; 0x10 clear refuses guests.
    void ApplyRoomChatSettings(DWORD flags, int intervalSeconds);
    // Timer 0, every 200 ms.
    void Tick();
    unsigned Ticks() const { return m_ticks; }

    ChatInputMode Mode() const { return m_mode; }
    // Command 11500; true when the send button's toggle is released.
    bool SetChatMode();
    // Command 11501; true when the toggle is pressed (only with the notice
    // privilege and from chat mode).
    bool SetNoticeMode();
    // Alt+Enter: the mode the next line goes in.
    void OnAltEnter();
    // Enter: an invisible viewer always chats.
    void OnEnter();

    // The send button: emoticon filters, then the line in the current mode.
    // In chat mode the tool bar remembers the target afterwards.
    ChatInputOutcome OnSend(const CString& entryText, const ChatTarget& target);
    // kind 0 (chat, by the whisper box), 261 or 266.
    ChatInputOutcome SendChat(const CString& text, int kind, const ChatTarget& target);
    ChatInputOutcome SendText(const CString& text, DWORD target, DWORD target2, int kind);

    // The entry's limit in characters: 10 for guests, 150 with the speaking
    // privilege, 20 for everyone else.
    int InputLimit() const;
    // The entry reached its limit: tells the viewer why.
    void OnLengthLimitReached(int limit);
    // The temporary-notice command of the tool bar (2173): true when the
    // horn dialog opens; otherwise the viewer is told why.
    bool MayOpenNoticeDialog();

private:
    bool IsGuest() const;
    bool IsInvisible() const;
    void Refuse(const CString& text, int kind) const;
    void RefuseLocally(const CString& text) const;
    CString Blank(const CString& text) const;
    ChatInputOutcome SendNotice(const CString& text);

    ChatInputStyle m_style;
    const CCatalogueFiles& m_catalogue;
    IChatInputRoom* m_room = nullptr;
    ChatInputViewer m_viewer;
    const TextFormat* m_format = nullptr;
    bool m_partnerRv = false;
    int m_vipOnly = 0;
    int m_registeredOnly = 0;
    unsigned m_interval = 0;
    unsigned m_ticks = 0;
    ChatInputMode m_mode = ChatInputMode::Chat;
};
