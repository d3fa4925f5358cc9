/*
 * Feeds the level meter from a FakeWaveIn and checks the level it reports and when it opens and
 * closes the device. Buffers travel from the fake's own thread through the meter's callback, and
 * ReadInputLevel picks up the result on the test thread. TakeLevelMeter and ReleaseLevelMeter
 * count users of the one shared device, so each test has to pair them.
 */
#include "fake_wave_in.h"
#include "level_meter.h"

#include <gtest/gtest.h>

namespace {

class LevelMeter : public ::testing::Test {
protected:
    void SetUp() override { SetLevelMeterWaveIn(&wave); }
    // The meter holds a pointer to a member of this fixture, so it is taken back before wave is
    // destroyed.
    void TearDown() override { SetLevelMeterWaveIn(nullptr); }
    FakeWaveIn wave;
};

} // namespace

TEST_F(LevelMeter, TheFirstSampleGivesItsDistanceFromSilenceAndReadingKeepsIt)
{
    struct Case {
        BYTE sample;
        int level;
    };
    // The level is the distance from 128: 200 and 56 both give 72. A sample of 0 is expected to
    // read 0, not 128.
    const Case cases[] = {{128, 0}, {0, 0}, {200, 72}, {56, 72}, {255, 127}, {1, 127}, {127, 1}};
    TakeLevelMeter();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first sample " << int(c.sample));
        ASSERT_TRUE(wave.Deliver(c.sample));
        EXPECT_EQ(ReadInputLevel(), c.level);
        EXPECT_EQ(ReadInputLevel(), c.level) << "a poll without a fresh buffer";
    }
    ReleaseLevelMeter();
}

TEST_F(LevelMeter, ReadsWhileBuffersArriveSeeOneBufferOrTheNext)
{
    TakeLevelMeter();
    ASSERT_TRUE(wave.Deliver(200));
    for (int i = 0; i < 200; ++i) {
        // Feed does not wait, so the read below may come before or after the callback. Both
        // samples lie 72 from silence, so either buffer gives the same level.
        ASSERT_TRUE(wave.Feed(i % 2 ? 200 : 56));
        const int level = ReadInputLevel();
        ASSERT_EQ(level, 72);
    }
    EXPECT_TRUE(wave.AllDelivered());
    ReleaseLevelMeter();
}

TEST_F(LevelMeter, TwoUsersOpenItOnceAndTheLastReleaseClosesIt)
{
    TakeLevelMeter();
    TakeLevelMeter();
    EXPECT_EQ(wave.opened, 1);
    ReleaseLevelMeter();
    EXPECT_EQ(wave.closed, 0);
    ASSERT_TRUE(wave.Deliver(200)) << "still recording for the second user";
    EXPECT_EQ(ReadInputLevel(), 72);
    ReleaseLevelMeter();
    EXPECT_EQ(wave.closed, 1);
    // Closing has joined the fake's thread, so Feed refuses at once and there is no wait for a
    // timeout.
    EXPECT_FALSE(wave.Deliver(0));
    EXPECT_EQ(ReadInputLevel(), 72) << "the last level stays after the close";
    ReleaseLevelMeter();
    EXPECT_EQ(wave.closed, 1) << "a release too many closes nothing";

    TakeLevelMeter();
    EXPECT_EQ(wave.opened, 2) << "taken again, it opens again";
    ReleaseLevelMeter();
}

TEST_F(LevelMeter, AFailedOpenStillCountsAUser)
{
    wave.opens = false;
    TakeLevelMeter();
    TakeLevelMeter();
    // The second user does not try the open again.
    EXPECT_EQ(wave.opened, 1);
    EXPECT_FALSE(wave.Deliver(0)) << "nothing records";
    ReleaseLevelMeter();
    EXPECT_EQ(wave.closed, 0);
    ReleaseLevelMeter();
    // The close comes with the last release even though the open failed.
    EXPECT_EQ(wave.closed, 1);
}
