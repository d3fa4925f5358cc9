// The room's chat settings as the room server keeps them, the record that
// changes one of them, and the rules of the dialog that edits them.
#pragma once

#include "cstring.h"
#include "room_session_records.h" // RoomChatSettings, as the room connection keeps it
#include "wintypes.h"

#pragma pack(push, 1)
struct RoomTimeRecord {
    WORD size;       // always 16
    WORD subCommand; // 0 switch an option, 1 set the speaking interval
    LONG kind;       // the option's bit number
    LONG interval;   // sub-command 1
    BYTE state;      // sub-command 0: 1 the option's bit is now set
    BYTE zero[3];
};
static_assert(sizeof(RoomTimeRecord) == 16);
#pragma pack(pop)

// Each option's kind k is its bit number: bit = 1 << k.
namespace RoomOption {
constexpr DWORD kNonVipMaySpeak = 0x01;    // kind 0, at most once per interval
constexpr DWORD kNoAutoMic = 0x04;         // kind 2
constexpr DWORD kWatchRestriction = 0x08;  // kind 3, carried unchanged
constexpr DWORD kGuestsMaySpeak = 0x10;    // kind 4
constexpr DWORD kMysteryMaySpeak = 0x20;   // kind 5
constexpr DWORD kMicNeedsConsent = 0x40;   // kind 6
} // namespace RoomOption

// What the settings dialog needs of the room window.
class IRoomSettingsHost {
public:
    virtual RoomChatSettings GetRoomSettings() const = 0;
    virtual void SetRoomSettings(const RoomChatSettings& settings) = 0;
    // Sends the record to the room server.
    virtual void SetRoomTime(const RoomTimeRecord& record) = 0;
    // The chat view and input take the stored rules at once.
    virtual void ApplyRoomSettings() = 0;
    virtual int GetRoomKind() const = 0;
    // The viewer is the room's manager (its owner as the entry reported it).
    virtual bool IsRoomManagerViewer() const = 0;

protected:
    ~IRoomSettingsHost() = default;
};

// The dialog's state: its controls mirror `view`.
class RoomChatSettingsForm {
public:
    struct View {
        bool vipOnly = false;        // "禁止非VIP用户发言"
        bool autoMic = false;        // "自动上麦"
        bool guestsSilent = false;   // "禁止未注册用户发言"
        bool mysteryMaySpeak = false; // "允许神秘人发言"
        bool micNeedsConsent = false; // "上麦需要同意"
        bool autoMicEnabled = true;
        bool ownerOptionsEnabled = false; // the last two
        CString intervalText;
        bool intervalEnabled = true;
    };

    void Load(const IRoomSettingsHost& host);
    const View& view() const { return m_view; }
    // The combo's text as typed.
    void SetIntervalText(const CString& text) { m_view.intervalText = text; }

    // Each check box has toggled itself to `checked` before these run.
    void ClickVipOnly(bool checked);
    void ClickAutoMic(bool checked);
    void ClickMystery(bool checked);
    void ClickConsent(bool checked);
    // Checking asks first; refused, the box is unchecked and nothing marked.
    void ClickGuestsSilent(bool checked, bool confirmed);

    enum class OkResult { Close, IntervalRejected };
    // Stores and sends every marked change; an interval that is not a
    // positive number keeps the dialog open (what was sent stays sent).
    OkResult Ok(IRoomSettingsHost& host);

private:
    View m_view;
    bool m_vipOnlyMarked = false, m_autoMicMarked = false, m_guestsMarked = false, m_mysteryMarked = false,
         m_consentMarked = false;
    LONG m_startInterval = 0;
};

constexpr const char16_t* kGuestsSilentQuestion =
    u"选择此模式,本房间内所有未注册用户将不能发言，可能对他们使用平台造成不便!";
constexpr const char16_t* kIntervalRejectedText = u"对不起，房间最小时间间隔必须大于0";
// The intervals offered in the drop-down list.
extern const char16_t* const kIntervalChoices[9];
