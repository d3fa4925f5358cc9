// Short sounds against the test sound server (scripts/test-sound): what the
// sink plays is recorded from its monitor while the UI thread runs.
#include "cwinapp.h"
#include "mmsystem.h"
#include "sink_monitor.h"
#include "temp_folder.h"
#include "textconv.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr int kPatienceMs = 30000;

bool ServerAnswers()
{
    FILE* pipe = popen("pactl info >/dev/null 2>&1", "r");
    return pipe && pclose(pipe) == 0;
}

#define SKIP_WITHOUT_SERVER()                                                                           \
    if (!ServerAnswers())                                                                               \
    GTEST_SKIP() << "no PulseAudio server answers; scripts/test starts one (by hand: eval \"$(scripts/" \
                    "test-sound start /tmp/snd)\")"

const auto kLoud = [](int peak) { return peak > 8; };
const auto kSilent = [](int peak) { return peak <= 1; };

CString ProgramSound(const char* name)
{
    return CString(Utf8ToWide(std::string(OSTREL_PROGRAM_DIR) + "/sound/" + name));
}

class SoundPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitWindowLayer(0, nullptr);
        std::system("pactl set-sink-volume spk 100% 2>/dev/null; pactl set-sink-mute spk 0 2>/dev/null");
    }
    // Waits, running the UI thread, until the sink is quiet and then until
    // it plays something.
    static bool Heard(SinkMonitor& monitor, size_t mark)
    {
        return uitest::PumpUntil([&] { return monitor.AnySince(mark, kLoud); }, kPatienceMs);
    }
};

TEST_F(SoundPlay, RefusesWhatItCannotPlayAtOnce)
{
    TempFolder folder;
    folder.write("note.wav", "not a wave file at all");
    struct {
        const char* what;
        CString path;
        UINT flags;
    } rows[] = {
        {"a missing file", u"/nonexistent/sound\\msg.wav", SND_ASYNC | SND_NODEFAULT},
        {"a file that is not a wave", folder.wideFile("note.wav"), SND_ASYNC},
        {"a call that would wait", ProgramSound("msg.wav"), SND_SYNC},
    };
    for (const auto& r : rows)
        EXPECT_FALSE(sndPlaySound(r.path, r.flags)) << r.what;
    EXPECT_TRUE(sndPlaySound(nullptr, SND_ASYNC)) << "no sound is a stop, with nothing playing too";
}

TEST_F(SoundPlay, TheChatSoundsAreHeardFromTheUiThreadAndFromAWorker)
{
    SKIP_WITHOUT_SERVER();
    SinkMonitor monitor;
    ASSERT_TRUE(monitor.IsOpen());
    ASSERT_TRUE(monitor.NextBuffers(4, kSilent)) << "the sink is quiet before the test";

    // Written with "\" as the client names it, in another letter case.
    const CString msg = CString(Utf8ToWide(std::string(OSTREL_PROGRAM_DIR))) + u"\\Sound\\MSG.wav";
    size_t mark = monitor.Mark();
    ASSERT_TRUE(sndPlaySound(msg, SND_ASYNC | SND_NODEFAULT));
    EXPECT_TRUE(Heard(monitor, mark)) << "msg.wav was not heard";
    ASSERT_TRUE(monitor.NextBuffers(8, kSilent)) << "the chime ends";

    // The same file again plays again, without loading it anew.
    mark = monitor.Mark();
    ASSERT_TRUE(sndPlaySound(msg, SND_ASYNC));
    EXPECT_TRUE(Heard(monitor, mark)) << "msg.wav played a second time was not heard";
    ASSERT_TRUE(monitor.NextBuffers(8, kSilent));

    mark = monitor.Mark();
    BOOL played = FALSE;
    std::thread worker([&] { played = sndPlaySound(ProgramSound("worldItem.wav"), SND_ASYNC); });
    worker.join();
    EXPECT_TRUE(played);
    EXPECT_TRUE(Heard(monitor, mark)) << "a sound asked for on a worker thread was not heard";

    // No sound stops the one playing; none is left for the exit to meet
    // while the sound system's libraries go.
    EXPECT_TRUE(sndPlaySound(nullptr, 0));
}

} // namespace

// The window layer goes before main returns, and the sound system with its
// application object, so exit never meets the sound system's threads.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    ShutdownWindowLayer();
    return result;
}
