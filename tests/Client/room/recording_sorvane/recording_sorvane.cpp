// A stand-in for the AV engine module that writes down every call it gets,
// so the room window's orders to the engine can be read back in sequence.
#include "recording_sorvane.h"

#include "textconv.h"

#include <string>

namespace {

// Exports a factory for engine objects that turn each call they get into one line of text: the
// method's name, then those arguments that are recorded. Every object appends to the same list, so
// the orders to several engines stand in one sequence with nothing to tell them apart. A test
// reaches that list, the delay answer and the count of live objects through pointers and clears or
// sets them directly. Nothing here locks, so the calls and the test must take turns on one thread.
std::vector<std::string> g_calls;
uint32_t g_netDelay = 0;
int g_live = 0;

std::string N(long long v) { return std::to_string(v); }
// A null pointer cannot build a std::string, so it gets a marker of its own and stays distinct
// from an empty text.
std::string T(LPCWSTR text) { return text ? WideToUtf8(text) : std::string("(null)"); }

class CRecordingChat final : public ISorvaneChat {
public:
    // The comma operator records the call first and then gives the fixed answer; the other methods
    // that return a value work the same way.
    BOOL IsUserAudioOn(uint32_t user) override { return Say("IsUserAudioOn " + N(user)), 1; }
    void SetUserAudio(uint32_t user, BOOL on) override { Say("SetUserAudio " + N(user) + " " + N(on)); }
    uint32_t GetNetDelay() override { return Say("GetNetDelay"), g_netDelay; }
    void Reserved3() override { Say("Reserved3"); }
    void Reserved4() override { Say("Reserved4"); }
    void SetMode(int mode) override { Say("SetMode " + N(mode)); }
    void Reserved6() override { Say("Reserved6"); }
    void Reserved7() override { Say("Reserved7"); }
    void Reserved8() override { Say("Reserved8"); }
    void Reserved9() override { Say("Reserved9"); }
    void Reserved10() override { Say("Reserved10"); }
    void Reserved11() override { Say("Reserved11"); }
    void Reserved12() override { Say("Reserved12"); }
    void SetLocalMirror(BOOL mirror) override { Say("SetLocalMirror " + N(mirror)); }
    void Reserved14() override { Say("Reserved14"); }
    void Reserved15() override { Say("Reserved15"); }
    void Reserved16() override { Say("Reserved16"); }
    void Reserved17() override { Say("Reserved17"); }
    void Reserved18() override { Say("Reserved18"); }
    BOOL LoadConfig(LPCWSTR path) override { return Say("LoadConfig " + T(path)), 1; }
    void Reserved20() override { Say("Reserved20"); }
    void Reserved21() override { Say("Reserved21"); }
    // The answer is null, so the caller has to cope with an engine that has no video window yet.
    CWnd* GetUserVideoWnd(uint32_t user) override { return Say("GetUserVideoWnd " + N(user)), nullptr; }
    CWnd* GetLocalVideoWnd() override { return Say("GetLocalVideoWnd"), nullptr; }
    void StopUserVideo(uint32_t user) override { Say("StopUserVideo " + N(user)); }
    // The rectangle and the parent window are left out of the record, so a test sees neither.
    BOOL StartUserVideo(uint32_t user, LPCWSTR name, RECT, int style, CWnd*) override
    {
        return Say("StartUserVideo " + N(user) + " " + T(name) + " " + N(style)), 1;
    }
    void StopLocalVideo() override { Say("StopLocalVideo"); }
    BOOL StartLocalVideo(uint32_t user, LPCWSTR name, RECT, int style, int camera, CWnd*) override
    {
        return Say("StartLocalVideo " + N(user) + " " + T(name) + " " + N(style) + " " + N(camera)), 1;
    }
    BOOL Login(uint32_t channel, uint32_t user, LPCWSTR key) override
    {
        return Say("Login " + N(channel) + " " + N(user) + " " + T(key)), 1;
    }
    BOOL SetServer(LPCWSTR address, int port) override { return Say("SetServer " + T(address) + " " + N(port)), 1; }
    BOOL Start() override { return Say("Start"), 1; }
    void Stop() override { Say("Stop"); }
    int GetUserVideoState(uint32_t user) override { return Say("GetUserVideoState " + N(user)), 0; }
    void SetUserVideo(uint32_t user, BOOL on) override { Say("SetUserVideo " + N(user) + " " + N(on)); }
    void SetVideoParams(uint8_t quality, int16_t width, int16_t height, uint8_t fps, uint8_t keyframe) override
    {
        Say("SetVideoParams " + N(quality) + " " + N(width) + " " + N(height) + " " + N(fps) + " " + N(keyframe));
    }
    void SetAudioParams(uint8_t kind, int32_t rate, uint8_t channels, int32_t bits, int32_t bitrate, int32_t a,
                        int32_t b) override
    {
        Say("SetAudioParams " + N(kind) + " " + N(rate) + " " + N(channels) + " " + N(bits) + " " + N(bitrate) + " " +
            N(a) + " " + N(b));
    }
    void ApplyConfig(int flags) override { Say("ApplyConfig " + N(flags)); }

    ~CRecordingChat() = default;

private:
    void Say(const std::string& call) { g_calls.push_back(call); }
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) ISorvaneChat* CreateSorvaneObject(CWnd*)
{
    // The factory's two entries are in lower case, which sets them apart from the methods' names.
    g_calls.push_back("create");
    ++g_live;
    // The caller owns the object and must hand it back to ReleaseSorvaneObject, or the live count
    // stays above zero.
    return new CRecordingChat;
}

__attribute__((visibility("default"))) void ReleaseSorvaneObject(ISorvaneChat* object)
{
    g_calls.push_back("release");
    --g_live;
    // The cast makes the delete run the concrete destructor, so only objects from
    // CreateSorvaneObject may come here.
    delete static_cast<CRecordingChat*>(object);
}

__attribute__((visibility("default"))) RecordingSorvane* GetRecordingSorvane()
{
    // One static record, so every caller gets the same pointers and the state lasts from test to
    // test until it is cleared.
    static RecordingSorvane state{&g_calls, &g_netDelay, &g_live};
    return &state;
}
}
