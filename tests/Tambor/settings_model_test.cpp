// The main dialog's and the two pages' rules over a fake mixer.
#include "fake_wave_in.h"
#include "level_meter.h"
#include "mic_page_model.h"
#include "mixer_fixture.h"
#include "settings_model.h"
#include "speaker_page_model.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

using namespace mixer_fixture;
using M = CTamborSettingsModel;

// Speakers: their own volume, wave-out and (optionally) a microphone source
// with a mute. Recording: a selector of microphone, "Line In" and
// "Stereo Mix", a microphone with volume and boost, and an analog or a
// wave-out mix line.
struct Topology {
    // One value per selector item, in the order Microphone, Line In, Stereo Mix; the default
    // records the mix.
    Values selected = {0, 0, 1};
    // 1 is muted and 0 is heard; nullopt leaves the speakers without a microphone line at all.
    std::optional<LONG> speakerMicMute = 1;
    LONG boost = 0;
    bool analogMix = true;

    // The volumes differ between lines so that each slider has a position of its own, and where
    // two channels differ the larger one decides it: 3000 and 1500 give 3000 / 15 = 200.
    FakeMixerDevice Build() const
    {
        std::vector<FakeMixerLine> speakerSources = {Line(T::kWaveOut, {Control(C::kVolume, {3000, 1500}), Mute(0)})};
        // The only line built with one channel and one volume value, which covers the mono path.
        if (speakerMicMute)
            speakerSources.push_back(Line(T::kMicrophone, {Control(C::kVolume, {600}), Mute(*speakerMicMute)}, 1));
        std::vector<FakeMixerLine> recordingSources = {
            Line(T::kMicrophone, {Control(C::kVolume, {450, 900}), Mute(1), Control(C::kOnOff, {boost}, 1)})};
        // Only the type of this source line changes with analogMix; the selector below keeps its
        // three items either way.
        recordingSources.push_back(Line(analogMix ? T::kAnalog : T::kWaveOut, {Control(C::kVolume, {1200, 1200})}));
        return Device({Line(T::kSpeakers, {Control(C::kVolume, {30000, 45000})}, 2, MixerTarget::kWaveOut,
                            std::move(speakerSources)),
                       Line(T::kWaveIn,
                            {Selector({{"Microphone", T::kMicrophone}, {"Line In", T::kAnalog},
                                       {"Stereo Mix", T::kAnalog}},
                                      selected)},
                            2, MixerTarget::kWaveIn, std::move(recordingSources))});
    }
};

// The meter's input is set through a global function, so it is put in before each test and taken
// out in TearDown, while wave still exists. Models local to a test body are gone by then.
class TamborModels : public ::testing::Test {
protected:
    void SetUp() override { SetLevelMeterWaveIn(&wave); }
    void TearDown() override { SetLevelMeterWaveIn(nullptr); }

    // The reference is to the stored device, not to the topology's own copy, so tests can read
    // there what a model has written. A later call replaces the device and ends the use of earlier
    // references.
    FakeMixerDevice& Use(const Topology& topology)
    {
        devices.devices = {topology.Build()};
        devices.preferred = 0;
        return devices.devices[0];
    }

    FakeWaveIn wave;
    FakeMixerDevices devices;
};

// Stop is counted even when nothing plays, so a test can tell a needless stop from none.
class RecordingPlayer : public ISoundPlayer {
public:
    void PlayLooped(const CString& path) override
    {
        playing = path;
        ++plays;
    }
    void Stop() override
    {
        playing.Empty();
        ++stops;
    }
    CString playing;
    int plays = 0;
    int stops = 0;
};

} // namespace

TEST(SliderScale, MixerUnitsOverFifteenFromTheLargerChannel)
{
    struct Case {
        LONG minimum, maximum, left, right;
        int position;
    };
    // 300 against -1 gives 20, so the channels are compared as signed numbers, yet the division is
    // unsigned: of -150 and -300 the larger is -150, whose bits 0xFFFFFF6A over 15 make 286331143.
    const Case cases[] = {
        {0, 65535, 300, 600, 40},
        {0, 65535, 600, 300, 40},
        {0, 65535, 300, -1, 20},                       // mono: right reads -1
        {0, 65535, -1, -1, int(0xFFFFFFFFu / 15)},     // unreadable: past the end
        {-6000, 6000, -150, -300, int(0xFFFFFF6Au / 15)}, // negative values divide unsigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "/" << c.right);
        const SliderScale s = ScaleForLine(c.minimum, c.maximum, c.left, c.right);
        EXPECT_EQ(s.position, c.position);
        // Unlike the position, the bounds divide as signed numbers: -6000 becomes -400. A maximum
        // of 65535 gives 4369, with a page of 65535 / 150 = 436.
        EXPECT_EQ(s.minimum, c.minimum / 15);
        EXPECT_EQ(s.maximum, c.maximum / 15);
        EXPECT_EQ(s.page, c.maximum / 150);
    }
    EXPECT_EQ(MixerValueForSlider(40), 600);
}

TEST_F(TamborModels, TheRadioFollowsTheRecordModeAndThePlaybackMicrophoneMute)
{
    struct Case {
        const char* what;
        Topology topology;
        int radio;
    };
    // The inner braces fill Topology in field order, first selected and then speakerMicMute, so
    // reordering its fields would change these cases. Boost and the mix line keep their defaults.
    const Case cases[] = {
        {"mix recorded, microphone muted on the speakers: music", {{0, 0, 1}, 1}, M::kMusicRadio},
        {"mix recorded, microphone heard: sing", {{0, 0, 1}, 0}, M::kSingRadio},
        {"mix recorded, no speaker microphone: sing", {{0, 0, 1}, std::nullopt}, M::kSingRadio},
        {"microphone recorded: talk", {{1, 0, 0}, 1}, M::kTalkRadio},
        {"nothing selected, every mute closed: no radio", {{0, 0, 0}, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(c.topology);
        M model(devices);
        ASSERT_TRUE(model.Open());
        EXPECT_EQ(model.SelectedRadio(), c.radio);
    }
}

TEST_F(TamborModels, SlidersStartAtTheLinesAndWriteBothChannels)
{
    FakeMixerDevice& device = Use({});
    M model(devices);
    ASSERT_TRUE(model.Open());
    struct Case {
        int slider;
        int position;
        DWORD destination, source;
    };
    // Each position is the line's larger channel over 15: 45000 gives 3000, 3000 gives 200, 600
    // gives 40, 1200 gives 80 and 900 gives 60. The rows name five different controls, so a move
    // in one row doesn't disturb the next.
    const Case cases[] = {
        {M::kMasterSlider, 3000, T::kSpeakers, kDestinationLine},
        {M::kWaveOutSlider, 200, T::kSpeakers, T::kWaveOut},
        {M::kPlaybackMicSlider, 40, T::kSpeakers, T::kMicrophone},
        {M::kMixSlider, 80, T::kWaveIn, T::kAnalog},
        {M::kRecordMicSlider, 60, T::kWaveIn, T::kMicrophone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        ASSERT_TRUE(model.Slider(c.slider));
        EXPECT_EQ(model.Slider(c.slider)->position, c.position);
        EXPECT_EQ(model.Slider(c.slider)->maximum, 65535 / 15);
        model.MoveSlider(c.slider, 7);
        const Values& values = ControlOf(device, c.destination, c.source, C::kVolume).values;
        // Position 7 writes 7 * 15 = 105 to both channels, which also evens out lines that started
        // with unequal ones.
        EXPECT_EQ(values[0], 105);
        // The playback microphone is mono and has no second value to compare.
        if (values.size() > 1)
            EXPECT_EQ(values[1], 105);
    }
}

TEST_F(TamborModels, TheMixSliderDrivesTheWaveOutSourceWithoutAnAnalogOne)
{
    Topology topology;
    topology.analogMix = false;
    FakeMixerDevice& device = Use(topology);
    M model(devices);
    ASSERT_TRUE(model.Open());
    EXPECT_FALSE(model.IsAnalogMix());
    EXPECT_EQ(model.Slider(M::kMixSlider)->position, 80);
    model.MoveSlider(M::kMixSlider, 10);
    // The lookup goes through the recording destination, because the speakers have a wave-out
    // source too. Position 10 writes 10 * 15 = 150.
    EXPECT_EQ(ControlOf(device, T::kWaveIn, T::kWaveOut, C::kVolume).values, (Values{150, 150}));
}

TEST_F(TamborModels, TheBoostBoxReadsAndWritesTheMicrophoneSwitch)
{
    Topology topology;
    topology.boost = 1;
    FakeMixerDevice& device = Use(topology);
    {
        M model(devices);
        ASSERT_TRUE(model.Open());
        EXPECT_TRUE(model.IsBoostOn());
        model.SetBoost(false);
        EXPECT_EQ(ControlOf(device, T::kWaveIn, T::kMicrophone, C::kOnOff).values[0], 0);
    }
    // The first model is destroyed by now, so the false read here has to come from the value it
    // left in the mixer.
    M again(devices);
    ASSERT_TRUE(again.Open());
    EXPECT_FALSE(again.IsBoostOn());
    again.SetBoost(true);
    EXPECT_EQ(ControlOf(device, T::kWaveIn, T::kMicrophone, C::kOnOff).values[0], 1);
}

TEST_F(TamborModels, ARadioChangesTheMixerAtOnce)
{
    FakeMixerDevice& device = Use({});
    M model(devices);
    ASSERT_TRUE(model.Open());
    model.SelectMode(M::kTalkRadio);
    EXPECT_EQ(model.SelectedRadio(), M::kTalkRadio);
    // The selector started as {0, 0, 1}: choosing the microphone also clears the mix, and no
    // further call is needed to apply it.
    EXPECT_EQ(ControlOf(device, T::kWaveIn, kDestinationLine, C::kMux).values, (Values{1, 0, 0}));
}

TEST_F(TamborModels, TheMeterIsSharedAndAFailedOpenSetsNothing)
{
    {
        // Use hasn't been called yet, so the device list is still empty.
        M closed(devices); // no mixer at all
        EXPECT_FALSE(closed.Open());
        for (int id : M::kSliders)
            EXPECT_FALSE(closed.Slider(id));
        EXPECT_EQ(closed.SelectedRadio(), 0);
        CMicrophonePageModel page(devices);
        EXPECT_FALSE(page.Open());
        EXPECT_FALSE(page.Slider());
    }
    EXPECT_EQ(wave.opened, 0) << "no meter without a mixer";

    Use({});
    // Held by pointers so that the test can end the two lifetimes one at a time and see which of
    // them closes the meter.
    auto model = std::make_unique<M>(devices);
    ASSERT_TRUE(model->Open());
    auto page = std::make_unique<CMicrophonePageModel>(devices);
    ASSERT_TRUE(page->Open());
    // Two open users share one opening of the input.
    EXPECT_EQ(wave.opened, 1);
    ASSERT_TRUE(wave.Deliver(200));
    // 200 lies 72 above 128, the midpoint of unsigned 8-bit samples.
    EXPECT_EQ(ReadInputLevel(), 72);
    model.reset();
    EXPECT_EQ(wave.closed, 0) << "the page still holds the meter";
    page.reset();
    EXPECT_EQ(wave.closed, 1);
}

TEST_F(TamborModels, TheMicrophonePageSetsTheRecordingMicrophone)
{
    FakeMixerDevice& device = Use({});
    CMicrophonePageModel page(devices);
    ASSERT_TRUE(page.Open());
    EXPECT_EQ(page.DeviceName(), CString(u"Topology"));
    // The larger recording channel, 900, over 15.
    EXPECT_EQ(page.Slider()->position, 60);
    page.MoveSlider(0);
    EXPECT_EQ(ControlOf(device, T::kWaveIn, T::kMicrophone, C::kVolume).values, (Values{0, 0}));
}

TEST_F(TamborModels, TheSpeakerPageLoopsTheTestSoundUntilStoppedOrHidden)
{
    FakeMixerDevice& device = Use({});
    RecordingPlayer player;
    {
        // The inner block ends the page before the player, which the page uses up to its
        // destructor.
        CSpeakerPageModel page(u"/prog/", player, devices);
        ASSERT_TRUE(page.Open());
        EXPECT_EQ(page.Slider()->position, 3000);
        page.MoveSlider(100);
        EXPECT_EQ(ControlOf(device, T::kSpeakers, kDestinationLine, C::kVolume).values, (Values{1500, 1500}));

        EXPECT_EQ(page.TestButtonText(), CString(u"测试(T)"));
        page.ToggleTest();
        EXPECT_EQ(page.TestButtonText(), CString(u"停止(S)"));
        // The folder is put in front as it was passed, so its slash and the backslash of the
        // sound's relative path both appear.
        EXPECT_EQ(player.playing, CString(u"/prog/sound\\Blip.wav"));
        page.ToggleTest();
        EXPECT_EQ(page.TestButtonText(), CString(u"测试(T)"));
        EXPECT_TRUE(player.playing.IsEmpty());

        page.OnShowChanged(); // not playing: nothing to stop
        // The one stop counted here is that of the second ToggleTest.
        EXPECT_EQ(player.stops, 1);
        page.ToggleTest();
        page.OnShowChanged();
        EXPECT_FALSE(page.IsPlaying());
        EXPECT_EQ(page.TestButtonText(), CString(u"测试(T)"));
        EXPECT_EQ(player.stops, 2);
        // Left playing on purpose, so that the page's destructor has a sound to stop.
        page.ToggleTest();
    }
    EXPECT_TRUE(player.playing.IsEmpty()) << "the page's end stops the sound";
    // One for each ToggleTest that started the sound: the first, the third and the fourth.
    EXPECT_EQ(player.plays, 3);
}
