/*
 * Checks the rules behind several room dialogs without opening a window: the chat settings form,
 * the typed number reader, the password form and the kick box. The settings form is driven through
 * a fake host: Load reads the host's settings, clicks and typed text mark changes, and Ok stores,
 * applies and sends them through the same host. The host writes its calls down as strings, so
 * expected results are whole ordered lists. The other rules are plain calls compared with tables
 * of inputs and results.
 */
#include "kick_box_rules.h"
#include "room_chat_settings.h"
#include "room_password_form.h"
#include "text_scramble.h"
#include "textconv.h"
#include "typed_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plays the room for the settings form. What the form stores replaces settings, so a later
// GetRoomSettings returns the new block, as a second press of OK needs.
class SettingsHost : public IRoomSettingsHost {
public:
    RoomChatSettings settings{};
    int kind = 1;
    bool manager = true;
    std::vector<std::string> calls;

    RoomChatSettings GetRoomSettings() const override { return settings; }
    void SetRoomSettings(const RoomChatSettings& s) override
    {
        settings = s;
        // Options are printed in decimal, so 0x48 appears in the expected lists as "72".
        calls.push_back("store " + std::to_string(s.options) + " " + std::to_string(s.interval));
    }
    void SetRoomTime(const RoomTimeRecord& r) override
    {
        // These checks sit in the fake so that they cover each record sent in any test here,
        // without the tests repeating them.
        EXPECT_EQ(r.size, 16);
        EXPECT_EQ(r.zero[0] | r.zero[1] | r.zero[2], 0);
        // The numbers stand in the order subCommand, kind, interval, state: "send 1 0 40 0" is
        // subcommand 1 with interval 40.
        calls.push_back("send " + std::to_string(r.subCommand) + " " + std::to_string(r.kind) + " " +
                        std::to_string(r.interval) + " " + std::to_string(r.state));
    }
    void ApplyRoomSettings() override { calls.push_back("apply"); }
    int GetRoomKind() const override { return kind; }
    bool IsRoomManagerViewer() const override { return manager; }
};

using Calls = std::vector<std::string>;

// Three option bits work in reverse: a clear 0x01, 0x04 or 0x10 ticks VIP only, auto mic or guests
// silent. Bits 0x20 and 0x40 tick mystery and consent when set. Options 0 therefore give three
// ticked boxes and two empty ones.
TEST(RoomChatSettingsForm, StartShowsTheStoredRules)
{
    struct Case {
        DWORD options;
        LONG interval;
        int kind;
        bool manager;
        bool vipOnly, autoMic, guestsSilent, mystery, consent, autoMicEnabled;
        const char16_t* intervalText;
        bool intervalEnabled;
    };
    // In the first row VIP only is on, so the interval box shows "0" and is disabled although 7 is
    // stored. Kinds 4 and 11 disable the auto mic box, while kind 5 with the same options leaves
    // it enabled.
    const Case cases[] = {
        {0x00, 7, 1, true, true, true, true, false, false, true, u"0", false},
        {0x01 | 0x04 | 0x10 | 0x20 | 0x40, 7, 1, true, false, false, false, true, true, true, u"7", true},
        {0x01, 20, 4, false, false, true, true, false, false, false, u"20", true},
        {0x01, 20, 11, false, false, true, true, false, false, false, u"20", true},
        {0x01, 20, 5, false, false, true, true, false, false, true, u"20", true},
    };
    for (const Case& c : cases) {
        SettingsHost host;
        host.settings.options = c.options;
        host.settings.interval = c.interval;
        host.kind = c.kind;
        host.manager = c.manager;
        RoomChatSettingsForm form;
        form.Load(host);
        const auto& v = form.view();
        SCOPED_TRACE(c.options);
        EXPECT_EQ(v.vipOnly, c.vipOnly);
        EXPECT_EQ(v.autoMic, c.autoMic);
        EXPECT_EQ(v.guestsSilent, c.guestsSilent);
        EXPECT_EQ(v.mysteryMaySpeak, c.mystery);
        EXPECT_EQ(v.micNeedsConsent, c.consent);
        EXPECT_EQ(v.autoMicEnabled, c.autoMicEnabled);
        EXPECT_EQ(v.ownerOptionsEnabled, c.manager);
        EXPECT_EQ(v.intervalText.str(), c.intervalText);
        EXPECT_EQ(v.intervalEnabled, c.intervalEnabled);
    }
}

// In a "send 0 ..." line the second number names the rule and the last is the new value of its
// option bit, not the tick of the box. Switching auto mic off sets 0x04 and so sends 1; silencing
// guests clears 0x10 and so sends 0.
TEST(RoomChatSettingsForm, OkSendsEachMarkedChangeInItsOrder)
{
    // The carried bytes and the watch restriction travel unchanged.
    const DWORD keep = 0x08;
    struct Case {
        const char* name;
        DWORD options;
        LONG interval;
        std::function<void(RoomChatSettingsForm&)> edit;
        Calls calls;
    };
    // The first number of a store line is the kept 0x08 plus the other bits: 0x08 | 0x01 gives 9.
    // With VIP only off, the interval is stored and applied even when unchanged, but it is sent
    // only if it differs. Lifting VIP only with 5 stored brings the interval to 1, hence a second
    // store and send.
    const Case cases[] = {
        {"nothing changed, VIP only", keep, 5, [](RoomChatSettingsForm&) {}, {}},
        {"nothing changed, interval kept: stored and applied only", keep | 0x01, 5, [](RoomChatSettingsForm&) {},
         {"store 9 5", "apply"}},
        {"VIP only lifted: kind 0 set, then the interval 1", keep, 5, [](RoomChatSettingsForm& f) { f.ClickVipOnly(false); },
         {"store 9 5", "apply", "send 0 0 0 1", "store 9 1", "apply", "send 1 0 1 1"}},
        {"VIP only lifted, interval already 1", keep, 1, [](RoomChatSettingsForm& f) { f.ClickVipOnly(false); },
         {"store 9 1", "apply", "send 0 0 0 1"}},
        {"VIP only set", keep | 0x01, 5, [](RoomChatSettingsForm& f) { f.ClickVipOnly(true); },
         {"store 8 5", "apply", "send 0 0 0 0"}},
        {"interval typed", keep | 0x01, 5, [](RoomChatSettingsForm& f) { f.SetIntervalText(u"40"); },
         {"store 9 5", "apply", "store 9 40", "apply", "send 1 0 40 0"}},
        {"guests silenced (asked, yes): not applied", keep | 0x10, 5,
         [](RoomChatSettingsForm& f) { f.ClickGuestsSilent(true, true); }, {"store 8 5", "send 0 4 0 0"}},
        {"guests silenced, answered no: nothing", keep | 0x10, 5,
         [](RoomChatSettingsForm& f) { f.ClickGuestsSilent(true, false); }, {}},
        {"consent, mystery and auto mic, in that order", keep, 5,
         [](RoomChatSettingsForm& f) {
             // The clicks come in the reverse of the expected sending order, which shows that the
             // form's own order decides. The options grow step by step: 8, then 72 with consent,
             // 104 with mystery and 108 with auto mic off.
             f.ClickAutoMic(false);
             f.ClickMystery(true);
             f.ClickConsent(true);
         },
         {"store 72 5", "apply", "send 0 6 0 1", "store 104 5", "apply", "send 0 5 0 1", "store 108 5", "apply",
          "send 0 2 0 1"}},
        {"a box clicked twice is sent as it ends", keep, 5,
         [](RoomChatSettingsForm& f) {
             // The box ends where it began, yet the change is still sent: a click marks the rule,
             // and the value is taken when OK is pressed.
             f.ClickAutoMic(false);
             f.ClickAutoMic(true);
         },
         {"store 8 5", "apply", "send 0 2 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsHost host;
        // A marker in bytes the form does not edit. It must still be there after the stores, or
        // the form has rebuilt the block instead of changing the one it loaded.
        host.settings.head[0] = 0xAB;
        host.settings.options = c.options;
        host.settings.interval = c.interval;
        RoomChatSettingsForm form;
        form.Load(host);
        c.edit(form);
        EXPECT_EQ(form.Ok(host), RoomChatSettingsForm::OkResult::Close);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(host.settings.head[0], 0xAB);
    }
}

// The interval is judged last, after the box changes have gone out, so a refusal does not take
// them back. Options start at 0x11, which is 17: silencing the guests leaves 1, and consent adds
// 64 to make 65. Empty text and letters are refused like "0", since ReadTypedNumber reads them as
// 0.
TEST(RoomChatSettingsForm, ARefusedIntervalKeepsTheDialogAndWhatWasSent)
{
    for (const char16_t* typed : {u"0", u"abc", u"", u"-5"}) {
        SettingsHost host;
        host.settings.options = 0x01 | 0x10;
        host.settings.interval = 5;
        RoomChatSettingsForm form;
        form.Load(host);
        form.ClickGuestsSilent(true, true);
        form.ClickConsent(true);
        form.SetIntervalText(typed);
        EXPECT_EQ(form.Ok(host), RoomChatSettingsForm::OkResult::IntervalRejected);
        EXPECT_EQ(host.calls, (Calls{"store 1 5", "send 0 4 0 0", "store 65 5", "apply", "send 0 6 0 1"}));
        // Next press: the guests' change is not sent again, the consent is.
        host.calls.clear();
        form.SetIntervalText(u"5");
        EXPECT_EQ(form.Ok(host), RoomChatSettingsForm::OkResult::Close);
        // The closing store and apply belong to the interval step. No "send 1" follows, because
        // the typed 5 equals the stored 5.
        EXPECT_EQ(host.calls, (Calls{"store 65 5", "apply", "send 0 6 0 1", "store 65 5", "apply"}));
    }
}

// A leading space is skipped, a minus sign is honoured and reading stops at the first other
// character. Text without leading digits gives 0, and values too large for a LONG stop at its
// limits.
TEST(TypedNumber, ReadsLeadingDigits)
{
    struct Case {
        const char16_t* text;
        LONG value;
    };
    // The lowest value is written as a subtraction because 2147483648 does not fit an int literal
    // before the minus is applied.
    for (const Case& c : {Case{u"12", 12}, Case{u" 7x", 7}, Case{u"-3", -3}, Case{u"", 0}, Case{u"x1", 0},
                          Case{u"99999999999", 2147483647}, Case{u"-99999999999", -2147483647 - 1}})
        EXPECT_EQ(ReadTypedNumber(c.text), c.value) << WideToUtf8(c.text);
}

TEST(RoomPasswordForm, PlaceholderFirstClickAndChecks)
{
    // The form remembers its first click, so the order of calls on this one object matters: the
    // second OnEditClicked returns false.
    RoomPasswordForm locked(true);
    EXPECT_EQ(locked.InitialText().str(), u"******");
    EXPECT_EQ(locked.OnOk(u"******", u"******"), RoomPasswordForm::Outcome::CloseUnchanged);
    EXPECT_TRUE(locked.OnEditClicked());
    EXPECT_FALSE(locked.OnEditClicked());
    using O = RoomPasswordForm::Outcome;
    struct Case {
        const char16_t* password;
        const char16_t* confirmation;
        O outcome;
    };
    // An empty password is reported before a mismatch: an empty password with "a" as confirmation
    // gives EmptyPassword although the two differ.
    for (const Case& c : {Case{u"", u"", O::EmptyPassword}, Case{u"", u"a", O::EmptyPassword},
                          Case{u"abc", u"abd", O::Mismatch}, Case{u"abc", u"abc", O::Send}})
        EXPECT_EQ(locked.OnOk(c.password, c.confirmation), c.outcome);
    EXPECT_EQ(RoomPasswordForm(false).InitialText().str(), u"");
    EXPECT_EQ(RoomPasswordBytes(u"abc"), WideToUtf8(ScrambleText(u"abc", 1).str()));
    EXPECT_NE(RoomPasswordBytes(u"abc").find("DCBB"), std::string::npos);
}

TEST(KickBoxRules, MeasureIconAndEnd)
{
    // A fake font, 10 wide per character and 14 high, makes the expected sizes easy to work out.
    auto extent = [](const CString& line) { return TextExtent{line.GetLength() * 10, 14}; };
    // Each line with text adds its height plus 1, and empty lines add nothing: "abc" and "de" give
    // 2 * (14 + 1) = 30. The width is that of the longest line, 3 * 10 = 30.
    EXPECT_EQ(MeasureKickText(u"abc\n\nde", extent), (TextExtent{30, 30}));
    EXPECT_EQ(MeasureKickText(u"abc\n", extent), (TextExtent{30, 15}));
    EXPECT_EQ(MeasureKickText(u"", extent), (TextExtent{0, 0}));

    // The icon bits are compared as one value, not singly: 0x30 contains 0x20, yet it gives frame
    // 1 while 0x20 alone gives frame 2.
    for (auto [flags, frame] : {std::pair{0x30u, 1}, std::pair{0x40u, 2}, std::pair{0u, 0}, std::pair{0x20u, 2}})
        EXPECT_EQ(KickBoxIconFrame(flags), frame) << flags;

    // Whole lists are compared, so the order of posting counts. Leaving the room comes first when
    // quitting by OK, while going back to the hall puts WM_REINIT_HALL last.
    const std::vector<PostedCommand> quitByOk = {{WM_CLOSE_ROOM_TO_HALL, 0}, {0x0112, 0xF060}, {0x0111, 32823}};
    EXPECT_EQ(KickBoxEndMessages(kKickBoxQuit, true), quitByOk);
    const std::vector<PostedCommand> hallByClose = {{0x0112, 0xF060}, {WM_REINIT_HALL, 0}};
    EXPECT_EQ(KickBoxEndMessages(kKickBoxBackToHall, false), hallByClose);
}

} // namespace
