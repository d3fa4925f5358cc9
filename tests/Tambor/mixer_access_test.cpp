/*
 * Runs the recording and playback mixers against made-up devices and compares what they read, or
 * left in the device, with a list of numbers. Each row of kCases builds a device, acts on it
 * through Mixers and returns Values; one test loops over the rows. Both mixers work on the same
 * FakeMixerDevices set, and the rows look into the device itself with ControlOf to see what was
 * written. A side has to be opened before its calls have an effect, and several rows check what
 * happens when it is not.
 */
#include "mixer_fixture.h"
#include "playback_mixer.h"
#include "record_mixer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace mixer_fixture;

// Recording: a selector of microphone, "Line In" and "Stereo Mix" and
// a stereo microphone source with volume, mute and boost.
FakeMixerDevice SelectorRecording(Values selected = {0, 0, 0})
{
    // No item is selected by default, so the item a mode picks shows up as the only 1. "Line In"
    // and "Stereo Mix" share the type kAnalog and "Line In" comes first, so a search by type alone
    // would pick the wrong one.
    return Device({Line(T::kWaveIn,
                        {Control(C::kVolume, {100, 100}),
                         Selector({{"Microphone", T::kMicrophone}, {"Line In", T::kAnalog}, {"Stereo Mix", T::kAnalog}},
                                  std::move(selected))},
                        2, MixerTarget::kWaveIn,
                        {Line(T::kMicrophone, {Control(C::kVolume, {10, 20, 30}), Mute(1), Control(C::kOnOff, {0}, 1)},
                              3)})});
}

// Recording without a selector: mutes on the microphone and wave-out
// sources. Speakers: a wave-out source and two analog sources with three
// controls each, no microphone.
FakeMixerDevice MuteSwitches(LONG analogMute = -1, LONG waveOutMute = 1, LONG micMute = 1)
{
    std::vector<FakeMixerLine> recordingSources = {Line(T::kMicrophone, {Control(C::kVolume, {0}), Mute(micMute)}, 1),
                                                   Line(T::kWaveOut, {Mute(waveOutMute)})};
    // A negative value, the default, leaves the analog line out. Otherwise it goes in front of the
    // microphone and wave-out sources.
    if (analogMute >= 0)
        recordingSources.insert(recordingSources.begin(), Line(T::kAnalog, {Mute(analogMute)}));
    // The speakers need two equal analog lines, so a lambda builds each one afresh.
    auto analog = [] { return Line(T::kAnalog, {Control(C::kVolume, {0, 0}), Mute(1), Control(C::kOnOff, {0}, 1)}); };
    return Device({Line(T::kSpeakers, {Control(C::kVolume, {5, 6, 7}, 65535)}, 3, MixerTarget::kWaveOut,
                        {Line(T::kWaveOut, {Control(C::kVolume, {0, 0}), Mute(1)}), analog(), analog()}),
                   Line(T::kWaveIn, {}, 2, MixerTarget::kWaveIn, std::move(recordingSources))});
}

// Holds references only. The device must be the element inside the set that the mixers use, since
// a copy would not show their writes.
struct Mixers {
    FakeMixerDevice& device;
    CRecordMixer& record;
    CPlaybackMixer& playback;
};

// One row of the table. The topology is a function and not a finished device, so it is built only
// when its row runs.
struct Case {
    const char* what;
    std::function<FakeMixerDevice()> topology;
    std::function<Values(Mixers&)> act; // what the action read or left in the device
    Values expected;
};

enum class Mode { Sing, Talk, Music };

// Puts both sides into the mode, recording first. Rows that open only the recording side also come
// through here, so the playback side gets its mode call while closed.
void Apply(Mixers& m, Mode mode)
{
    switch (mode) {
    case Mode::Sing:
        m.record.ApplySingMode();
        m.playback.ApplySingMode();
        break;
    case Mode::Talk:
        m.record.ApplyTalkMode();
        m.playback.ApplyTalkMode();
        break;
    case Mode::Music:
        m.record.ApplyMusicMode();
        m.playback.ApplyMusicMode();
        break;
    }
}

// The selector's values after a mode.
std::function<Values(Mixers&)> SelectorAfter(Mode mode)
{
    // The mode is captured by value because the returned function runs long after this call has
    // ended.
    return [mode](Mixers& m) {
        EXPECT_TRUE(m.record.Open());
        Apply(m, mode);
        return ControlOf(m.device, T::kWaveIn, kDestinationLine, C::kMux).values;
    };
}

// Recording wave-out and microphone mutes, then the speakers' wave-out and
// two analog mutes, after a mode.
std::function<Values(Mixers&)> MutesAfter(Mode mode)
{
    return [mode](Mixers& m) {
        EXPECT_TRUE(m.record.Open());
        EXPECT_TRUE(m.playback.Open());
        Apply(m, mode);
        FakeMixerDevice& d = m.device;
        // In the device of kSwitches these five mutes start at 1. An expected 0 therefore proves a
        // write, while an expected 1 may also mean that the switch was left alone.
        return Values{ControlOf(d, T::kWaveIn, T::kWaveOut, C::kMute).values[0],
                      ControlOf(d, T::kWaveIn, T::kMicrophone, C::kMute).values[0],
                      ControlOf(d, T::kSpeakers, T::kWaveOut, C::kMute).values[0],
                      ControlOf(d, T::kSpeakers, T::kAnalog, C::kMute, 0).values[0],
                      ControlOf(d, T::kSpeakers, T::kAnalog, C::kMute, 1).values[0]};
    };
}

// Derives a topology from another one: the returned function builds the base device, applies the
// change and hands over the result, so the base stays as it was for other rows.
std::function<FakeMixerDevice()> With(std::function<void(FakeMixerDevice&)> change,
                                      std::function<FakeMixerDevice()> base)
{
    return [change, base] {
        FakeMixerDevice device = base();
        change(device);
        return device;
    };
}

// The lambdas are needed because default arguments are lost when a function is stored in a
// std::function; these call the builders with their defaults.
const auto kSelector = [] { return SelectorRecording(); };
const auto kSwitches = [] { return MuteSwitches(); };

// Expected numbers follow the order in which act lists its results. GetVolume gives 1 for success
// and -1 for failure; the setters and Open give 1 or 0. GetRecordMode gives 2 for the microphone,
// 1 for the mix and -1 when neither is found. Without a selector it goes by the mutes:
// MuteSwitches(1, 0, 0) has a readable but muted analog line, so the open wave-out is passed over
// and the unmuted microphone gives 2.
const Case kCases[] = {
    {"sing selects the stereo mix, not the first analog line", kSelector, SelectorAfter(Mode::Sing), {0, 0, 1}},
    {"talk selects the microphone", kSelector, SelectorAfter(Mode::Talk), {1, 0, 0}},
    {"a wave-out item is the mix",
     [] {
         FakeMixerDevice d = SelectorRecording({1, 0});
         ControlOf(d, T::kWaveIn, kDestinationLine, C::kMux).items = {{"Mic", T::kMicrophone}, {"Wave", T::kWaveOut}};
         // The item count in info has to follow the new list, which is one shorter than the three
         // items SelectorRecording sets up.
         ControlOf(d, T::kWaveIn, kDestinationLine, C::kMux).info.items = 2;
         return d;
     },
     SelectorAfter(Mode::Music), {0, 1}},
    {"without a mix item music leaves the selector as it is",
     With([](FakeMixerDevice& d) {
         // The one item left is a selected microphone. Music looks for a mix, finds none and must
         // not clear the selection, so the value stays 1.
         FakeLineControl& mux = ControlOf(d, T::kWaveIn, kDestinationLine, C::kMux);
         mux.items = {{"Mic", T::kMicrophone}};
         mux.info.items = 1;
     }, [] { return SelectorRecording({1}); }),
     SelectorAfter(Mode::Music), {1}},
    {"without a selector sing unmutes the wave-out source only; speakers' analog lines and wave-out pass",
     kSwitches, MutesAfter(Mode::Sing), {0, 1, 0, 0, 0}},
    {"talk mutes the wave-out source and unmutes the microphone", kSwitches, MutesAfter(Mode::Talk), {1, 0, 1, 0, 0}},
    {"music unmutes the wave-out source, mutes the microphone and both analog lines", kSwitches,
     MutesAfter(Mode::Music), {0, 1, 0, 1, 1}},
    {"a switch whose read fails is not written",
     With([](FakeMixerDevice& d) { ControlOf(d, T::kWaveIn, T::kWaveOut, C::kMute).readable = false; }, kSwitches),
     [](Mixers& m) {
         EXPECT_TRUE(m.record.Open());
         m.record.ApplyTalkMode();
         // Zero writes shows that the unreadable switch was skipped; the 0 after it shows that the
         // microphone was still unmuted, so one failed switch does not stop the next.
         return Values{ControlOf(m.device, T::kWaveIn, T::kWaveOut, C::kMute).writes,
                       ControlOf(m.device, T::kWaveIn, T::kMicrophone, C::kMute).values[0]};
     },
     {0, 0}},
    {"a selector whose items cannot be read fails the open; the side stays usable",
     With([](FakeMixerDevice& d) { ControlOf(d, T::kWaveIn, kDestinationLine, C::kMux).itemsReadable = false; },
          kSelector),
     [](Mixers& m) {
         LONG left = 0, right = 0;
         // A braced list is evaluated from left to right, so left is read after GetVolume has
         // filled it. The open reports 0, yet the volume call answers 1 with a left value of 100.
         // Other rows rely on the same order.
         return Values{m.record.Open(), m.record.GetVolume(T::kWaveIn, left, right), left};
     },
     {0, 1, 100}},
    {"a mono line reads right as -1; the range is kept", kSwitches,
     [](Mixers& m) {
         EXPECT_TRUE(m.record.Open());
         // The 7s are a mark that no expected result contains: left must become 0 and right -1, so
         // both were really written.
         LONG left = 7, right = 7;
         return Values{m.record.GetVolume(T::kMicrophone, left, right), left, right, m.record.GetMaximum()};
     },
     {1, 0, -1, 65535}},
    {"a line the destination lacks fails and writes nothing", kSelector,
     [](Mixers& m) {
         EXPECT_TRUE(m.record.Open());
         LONG left = 7, right = 7;
         // The failed read leaves left at its 7 and the failed write reports 0. Boost still works,
         // because the microphone source is there, and the record mode is -1 because no selector
         // item is chosen.
         return Values{m.record.GetVolume(T::kAnalog, left, right), left, m.record.SetVolume(T::kAnalog, 1, 1),
                       m.record.SetBoost(1) ? 1 : 0, m.record.GetRecordMode()};
     },
     {-1, 7, 0, 1, -1}},
    {"recording keeps the third channel; playback gives it the right value",
     [] {
         FakeMixerDevice d = MuteSwitches();
         // MuteSwitches gives the speakers no microphone and the recording side one with a single
         // channel, so a three-channel microphone goes in front on both destinations.
         for (FakeMixerLine& dest : d.destinations)
             dest.sources.insert(dest.sources.begin(), Line(T::kMicrophone, {Control(C::kVolume, {10, 20, 30})}, 3));
         return d;
     },
     [](Mixers& m) {
         EXPECT_TRUE(m.record.Open());
         EXPECT_TRUE(m.playback.Open());
         // From {10, 20, 30} the recording side ends at {1, 2, 30}: only left and right change.
         // The playback call below turns the same start into {4, 5, 5}.
         EXPECT_TRUE(m.record.SetVolume(T::kMicrophone, 1, 2));
         EXPECT_TRUE(m.playback.SetVolume(T::kMicrophone, 4, 5));
         Values r = ControlOf(m.device, T::kWaveIn, T::kMicrophone, C::kVolume).values;
         Values p = ControlOf(m.device, T::kSpeakers, T::kMicrophone, C::kVolume).values;
         return Values{r[0], r[1], r[2], p[0], p[1], p[2]};
     },
     {1, 2, 30, 4, 5, 5}},
    {"recording writes nothing when the read fails; playback writes blind",
     [] {
         FakeMixerDevice d = MuteSwitches();
         // Both volumes refuse to be read, so the two sides differ only in how they handle that.
         ControlOf(d, T::kSpeakers, kDestinationLine, C::kVolume).readable = false;
         ControlOf(d, T::kWaveIn, T::kMicrophone, C::kVolume).readable = false;
         return d;
     },
     [](Mixers& m) {
         EXPECT_TRUE(m.record.Open());
         EXPECT_TRUE(m.playback.Open());
         // Recording reports 0 and its control counts no writes. Playback reports 1 and its first
         // channel holds the new 9 in place of the 5 it started with.
         return Values{m.record.SetVolume(T::kMicrophone, 9, 9),
                       ControlOf(m.device, T::kWaveIn, T::kMicrophone, C::kVolume).writes,
                       m.playback.SetVolume(T::kSpeakers, 9, 8),
                       ControlOf(m.device, T::kSpeakers, kDestinationLine, C::kVolume).values[0]};
     },
     {0, 0, 1, 9}},
    {"boost is written as given, 1 for on", kSelector,
     [](Mixers& m) {
         EXPECT_TRUE(m.record.Open());
         // Starting at -1 keeps a read that never happened from passing as the expected 0 or 1.
         LONG before = -1, after = -1;
         EXPECT_TRUE(m.record.GetBoost(before));
         EXPECT_TRUE(m.record.SetBoost(1));
         EXPECT_TRUE(m.record.GetBoost(after));
         return Values{before, after};
     },
     {0, 1}},
    {"record mode: the selected microphone", [] { return SelectorRecording({1, 0, 0}); },
     [](Mixers& m) { return Values{m.record.GetRecordMode(), m.record.Open(), m.record.GetRecordMode()}; },
     {-1, 1, 2}},
    {"record mode: a selected analog line is the mix", [] { return SelectorRecording({0, 1, 0}); },
     [](Mixers& m) { return Values{m.record.Open(), m.record.GetRecordMode()}; }, {1, 1}},
    {"record mode: nothing selected, no mute passes", kSelector,
     [](Mixers& m) { return Values{m.record.Open(), m.record.GetRecordMode()}; }, {1, -1}},
    {"record mode without a selector: the analog line passes", [] { return MuteSwitches(0, 1, 0); },
     [](Mixers& m) { return Values{m.record.Open(), m.record.GetRecordMode()}; }, {1, 1}},
    {"record mode: an unreadable analog mute falls back to wave-out",
     With([](FakeMixerDevice& d) { ControlOf(d, T::kWaveIn, T::kAnalog, C::kMute).readable = false; },
          [] { return MuteSwitches(0, 0, 0); }),
     [](Mixers& m) { return Values{m.record.Open(), m.record.GetRecordMode()}; }, {1, 1}},
    {"record mode: a muted analog line does not fall back to wave-out", [] { return MuteSwitches(1, 0, 0); },
     [](Mixers& m) { return Values{m.record.Open(), m.record.GetRecordMode()}; }, {1, 2}},
    {"record mode: everything muted", [] { return MuteSwitches(1, 1, 1); },
     [](Mixers& m) { return Values{m.record.Open(), m.record.GetRecordMode()}; }, {1, -1}},
    {"no speakers destination: the playback side does not open", kSelector,
     [](Mixers& m) {
         // SelectorRecording builds a recording destination only. The open fails, and the calls
         // after it report failure in their own ways: -1 from the read, 0 from the write.
         LONG left = 0, right = 0;
         return Values{m.playback.Open(), m.playback.GetVolume(T::kSpeakers, left, right),
                       m.playback.SetVolume(T::kSpeakers, 1, 1)};
     },
     {0, -1, 0}},
    {"the name is the device's product name", kSwitches,
     [](Mixers& m) {
         return Values{m.playback.Open(), m.playback.GetName() == CString(u"Topology") ? 1 : 0};
     },
     {1, 1}},
};

} // namespace

TEST(MixerAccess, TopologiesAnswerAsTheModesAndLinesRequire)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Modes and setters change the device, so each row gets a new set and new mixers.
        FakeMixerDevices set;
        // The device must be in place before Mixers refers to devices[0]; replacing or growing the
        // vector later would leave that reference dangling.
        set.devices = {c.topology()};
        set.preferred = 0;
        CRecordMixer record(set);
        CPlaybackMixer playback(set);
        Mixers mixers{set.devices[0], record, playback};
        EXPECT_EQ(c.act(mixers), c.expected);
    }
}

TEST(MixerAccess, WithoutAPreferredDeviceNothingOpensOrAnswers)
{
    // The set holds a usable device but preferred is not assigned here, so the failures below come
    // from the missing choice and not from an empty list.
    FakeMixerDevices set;
    set.devices = {MuteSwitches()};
    CRecordMixer record(set);
    CPlaybackMixer playback(set);
    EXPECT_FALSE(record.Open());
    EXPECT_FALSE(playback.Open());
    LONG left = 0, right = 0, value = 0;
    EXPECT_EQ(record.GetVolume(T::kMicrophone, left, right), -1);
    EXPECT_FALSE(record.SetBoost(1));
    EXPECT_FALSE(playback.GetMute(T::kWaveOut, value));
    // The mode calls return nothing, so the write count below stands in for a result.
    record.ApplySingMode();
    playback.ApplyMusicMode();
    // Music clears this mute when the playback side is open, as the table shows, so zero writes
    // means that the closed side did not reach the device.
    EXPECT_EQ(ControlOf(set.devices[0], T::kSpeakers, T::kWaveOut, C::kMute).writes, 0);
}
