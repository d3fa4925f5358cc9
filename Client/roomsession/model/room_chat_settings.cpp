/*
 * Holds the state of the chat settings dialog and turns its changes into stored options and server
 * records. Load copies the host's settings into the view, the click methods change the view and
 * mark what was touched, and Ok walks through the marks in a fixed order. For a marked option Ok
 * stores the new bits first and then sends a record. The view speaks in the dialog's terms, so
 * several boxes are the inverse of their option bit.
 */
#include "room_chat_settings.h"

#include "typed_number.h"

const char16_t* const kIntervalChoices[9] = {u"1", u"5", u"10", u"20", u"40", u"60", u"80", u"100", u"120"};

void RoomChatSettingsForm::Load(const IRoomSettingsHost& host)
{
    const RoomChatSettings s = host.GetRoomSettings();
    using namespace RoomOption;
    m_view.vipOnly = !(s.options & kNonVipMaySpeak);
    m_view.ownerOptionsEnabled = host.IsRoomManagerViewer();
    m_view.mysteryMaySpeak = (s.options & kMysteryMaySpeak) != 0;
    m_view.micNeedsConsent = (s.options & kMicNeedsConsent) != 0;
    const int kind = host.GetRoomKind();
    // In these four room kinds the auto-mic box is disabled, though it still shows the stored
    // option.
    m_view.autoMicEnabled = !(kind == 3 || kind == 4 || kind == 6 || kind == 11);
    m_view.autoMic = !(s.options & kNoAutoMic);
    m_view.guestsSilent = !(s.options & kGuestsMaySpeak);
    if (s.options & kNonVipMaySpeak) {
        m_view.intervalText = FormatText(u"%d", s.interval);
        m_view.intervalEnabled = true;
    } else {
        // With non-VIP speech off the stored interval is hidden behind "0", but m_startInterval
        // below still keeps it for the comparison in Ok.
        m_view.intervalText = u"0";
        m_view.intervalEnabled = false;
    }
    m_startInterval = s.interval;
}

void RoomChatSettingsForm::ClickVipOnly(bool checked)
{
    m_view.vipOnly = checked;
    m_vipOnlyMarked = true;
    m_view.intervalEnabled = !checked;
    // Unchecking always proposes 1, not the stored interval. With a stored interval of 5 and the
    // text left alone, Ok sends the switch and then a new interval of 1.
    if (!checked)
        m_view.intervalText = u"1";
}

void RoomChatSettingsForm::ClickAutoMic(bool checked)
{
    m_view.autoMic = checked;
    m_autoMicMarked = true;
}

void RoomChatSettingsForm::ClickMystery(bool checked)
{
    m_view.mysteryMaySpeak = checked;
    m_mysteryMarked = true;
}

void RoomChatSettingsForm::ClickConsent(bool checked)
{
    m_view.micNeedsConsent = checked;
    m_consentMarked = true;
}

void RoomChatSettingsForm::ClickGuestsSilent(bool checked, bool confirmed)
{
    // The box has already checked itself, so a refusal must set the view back. It returns before
    // the mark, and Ok then sends nothing for this click.
    if (checked && !confirmed) {
        m_view.guestsSilent = false;
        return;
    }
    m_view.guestsSilent = checked;
    m_guestsMarked = true;
}

RoomChatSettingsForm::OkResult RoomChatSettingsForm::Ok(IRoomSettingsHost& host)
{
    using namespace RoomOption;
    // Read afresh rather than kept from Load, so bits this dialog does not edit, such as
    // kWatchRestriction, are written back as the host now has them.
    RoomChatSettings s = host.GetRoomSettings();
    // One record for the whole press: each command writes only its fields.
    RoomTimeRecord r{};
    r.size = sizeof r;
    auto setBit = [&](DWORD bit, bool on) { s.options = on ? (s.options | bit) : (s.options & ~bit); };
    auto store = [&] { host.SetRoomSettings(s); };
    auto sendSwitch = [&](LONG kind, bool on) {
        // Reset on each call because the record is shared: the interval step sets it to 1, and the
        // auto-mic switch may follow.
        r.subCommand = 0;
        r.kind = kind;
        r.state = on ? 1 : 0;
        host.SetRoomTime(r);
    };
    if (m_guestsMarked) {
        setBit(kGuestsMaySpeak, !m_view.guestsSilent);
        store();
        sendSwitch(4, !m_view.guestsSilent);
        m_guestsMarked = false;
    }
    if (m_consentMarked) {
        setBit(kMicNeedsConsent, m_view.micNeedsConsent);
        store();
        host.ApplyRoomSettings();
        sendSwitch(6, m_view.micNeedsConsent);
    }
    if (m_mysteryMarked) {
        setBit(kMysteryMaySpeak, m_view.mysteryMaySpeak);
        store();
        host.ApplyRoomSettings();
        sendSwitch(5, m_view.mysteryMaySpeak);
    }
    if (m_view.vipOnly) {
        if (m_vipOnlyMarked) {
            setBit(kNonVipMaySpeak, false);
            store();
            host.ApplyRoomSettings();
            sendSwitch(0, false);
        }
    } else {
        const LONG n = ReadTypedNumber(m_view.intervalText);
        // Leaves before the auto-mic step, so a change there stays marked and goes out with the
        // next accepted press.
        if (n <= 0)
            return OkResult::IntervalRejected;
        setBit(kNonVipMaySpeak, true);
        store();
        host.ApplyRoomSettings();
        if (m_vipOnlyMarked)
            sendSwitch(0, true);
        // The interval travels in its own record, and only when it differs from the last one
        // loaded or sent.
        if (n != m_startInterval) {
            s.interval = n;
            store();
            host.ApplyRoomSettings();
            r.subCommand = 1;
            r.interval = n;
            host.SetRoomTime(r);
            m_startInterval = n;
        }
    }
    if (m_autoMicMarked) {
        setBit(kNoAutoMic, !m_view.autoMic);
        store();
        host.ApplyRoomSettings();
        // The bit means no auto mic, so the state is inverted: a checked box clears 0x04 and sends
        // kind 2 with state 0.
        sendSwitch(2, !m_view.autoMic);
        m_autoMicMarked = false;
    }
    return OkResult::Close;
}
