// The engine module as the client loads it: engine objects meeting at the
// fake AV relay, their video windows (the picture is the child with id 8)
// and what those tell the window they sit in; the device page's capture
// object; and the snapshot file's layout. Waits are on conditions.
#include "av_relay_server.h"
#include "bmp_file.h"
#include "dynamic_library.h"
#include "recording_wnd.h"
#include "sorvane_chat.h"
#include "textconv.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Loads the engine module through its exported functions and uses it as a room window would. Each
// Engine owns a window that records the messages sent to it; two of them log in to a relay on
// loopback, and the tests wait until the expected message or picture turns up. The video windows
// are checked by their pixels, their parent and the messages they cause on clicks. Two smaller
// parts check the list of capture devices and the bytes of the snapshot file.
constexpr uint32_t kRoom = 10001, kHost = 30000001, kViewer = 30000002;
const CRect kVideoRect(0, 0, 80, 60);

struct Module {
    HMODULE library = nullptr;
    CreateSorvaneObjectFn create = nullptr;
    ReleaseSorvaneObjectFn release = nullptr;
    CreateAVCaptureFn createCapture = nullptr;
    ReleaseAVCaptureFn releaseCapture = nullptr;

    Module()
    {
        // A registry the build can write: without one every process rescans.
        setenv("GST_REGISTRY", GST_REGISTRY_FILE, 0);
        // GST_REGISTRY has to be set before this point, as GStreamer reads it when it starts up. A
        // value already in the environment is kept, because setenv is told not to overwrite.
        library = LoadLibraryW(u"" SORVANE_MODULE);
        // GetProcAddress knows no types, so these casts must match the exported functions exactly;
        // the compiler cannot notice a difference.
        create = reinterpret_cast<CreateSorvaneObjectFn>(GetProcAddress(library, "CreateSorvaneObject"));
        release = reinterpret_cast<ReleaseSorvaneObjectFn>(GetProcAddress(library, "ReleaseSorvaneObject"));
        createCapture = reinterpret_cast<CreateAVCaptureFn>(GetProcAddress(library, "CreateAVCapture"));
        releaseCapture = reinterpret_cast<ReleaseAVCaptureFn>(GetProcAddress(library, "ReleaseAVCapture"));
    }
};

// Loaded on first use and shared by the tests that follow in the process. Nothing unloads it.
Module& TheModule()
{
    static Module module;
    return module;
}

// An engine object of a room window, released with it.
struct Engine {
    // The owner is declared first and so destroyed last: the destructor releases the chat object
    // while the window it reports to still exists.
    uitest::RecordingWnd owner;
    ISorvaneChat* chat = TheModule().create(&owner);
    ~Engine()
    {
        if (chat)
            TheModule().release(chat);
    }
    // Server, login and settings are all in place before Start(), so the link comes up with the
    // small picture from the beginning. The default key is the one the relay takes unless told
    // otherwise.
    void Connect(uint16_t port, uint32_t user, LPCWSTR key = u"qpzx")
    {
        ASSERT_TRUE(chat->SetServer(u"127.0.0.1", port));
        ASSERT_TRUE(chat->Login(kRoom, user, key));
        chat->SetVideoParams(0, 160, 120, 10, 10); // small pictures keep the run light
        chat->SetAudioParams(0, 16000, 2, 16, 32000, 1, 0);
        chat->ApplyConfig(0);
        chat->SetMode(0);
        ASSERT_TRUE(chat->Start());
    }
};

// Both parameters must fit in the same message; a match spread over two messages does not count.
bool Has(const uitest::RecordingWnd& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (const uitest::Received& r : window.Of(message))
        if (r.wParam == wParam && r.lParam == lParam)
            return true;
    return false;
}

// The test picture is a bright ball on black: both show.
bool ShowsTestPicture(CWnd* picture)
{
    CRect client;
    picture->GetClientRect(&client);
    // Every second pixel in both directions is looked at. Green above 160 is bright and below 48
    // dark, and what lies between counts as neither. Asking for both keeps a window that is still
    // plain black or plain white from passing.
    bool bright = false, dark = false;
    for (int y = 0; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; x += 2) {
            const int green = GetGValue(uitest::BackingPixel(picture, x, y));
            bright = bright || green > 160;
            dark = dark || green < 48;
        }
    return bright && dark;
}

} // namespace

TEST(SorvaneModule, AViewerSeesTheHostsPictureAndHearsOfItsSoundAndItsEnd)
{
    // A failed lookup leaves a null pointer, so this stops the test before the pointer is called.
    ASSERT_TRUE(TheModule().create);
    fake::AvRelayServer relay{"127.0.0.1", 0};
    ASSERT_TRUE(relay.listening());
    Engine host, viewer;
    ASSERT_TRUE(host.chat && viewer.chat);
    host.Connect(relay.port(), kHost);
    viewer.Connect(relay.port(), kViewer);

    ASSERT_TRUE(host.chat->StartLocalVideo(kHost, u"主持", kVideoRect, kVideoWindowStyle, 0, nullptr));
    ASSERT_TRUE(viewer.chat->StartUserVideo(kHost, u"主持", kVideoRect, kVideoWindowStyle, nullptr));
    CWnd* video = viewer.chat->GetUserVideoWnd(kHost);
    ASSERT_TRUE(video);
    // The video window is a child of the window given to create(), and the picture is in turn a
    // child of the video window.
    EXPECT_EQ(video->GetParent(), &viewer.owner);
    CWnd* picture = video->GetDlgItem(kVideoSwitchChildId);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->IsWindowEnabled());

    EXPECT_TRUE(uitest::PumpUntil([&] { return ShowsTestPicture(picture); }, 30000));
    EXPECT_NE(viewer.chat->GetUserVideoState(kHost), 0);
    EXPECT_EQ(viewer.chat->GetUserVideoState(kViewer), 0) << "a user not watched";
    EXPECT_TRUE(uitest::PumpUntil([&] { return Has(viewer.owner, WM_AV_AUDIO_STATE, kHost, 1); }, 30000));
    EXPECT_TRUE(uitest::PumpUntil([&] { return Has(host.owner, WM_AV_REPORT, kAvReportRelayReached, 0); }, 30000));
    EXPECT_EQ(host.owner.Of(WM_AV_EVENT_8003).size(), 1u);
    EXPECT_NE(host.chat->GetNetDelay(), 0xFFFFFFFFu);

    host.chat->StopLocalVideo();
    // The host's own window is gone as soon as the call returns, while the viewer learns of the
    // end through the relay and has to be waited for.
    EXPECT_EQ(host.chat->GetLocalVideoWnd(), nullptr);
    EXPECT_TRUE(uitest::PumpUntil([&] { return Has(viewer.owner, WM_AV_VIDEO_CLOSED, kHost, 1); }, 30000));
    viewer.chat->StopUserVideo(kHost);
    EXPECT_EQ(viewer.chat->GetUserVideoWnd(kHost), nullptr);
}

TEST(SorvaneModule, ARefusedLoginClosesEveryVideo)
{
    fake::AvRelayServer relay{"127.0.0.1", 0};
    ASSERT_TRUE(relay.listening());
    Engine viewer;
    // Both videos are opened before the login, so that there is something to close when the
    // refusal comes.
    ASSERT_TRUE(viewer.chat->StartUserVideo(kHost, u"主持", kVideoRect, kVideoWindowStyle, nullptr));
    ASSERT_TRUE(viewer.chat->StartLocalVideo(kViewer, u"我", kVideoRect, kVideoWindowStyle, 0, nullptr));
    // The key has the right form, four small letters, so Login() accepts it and the refusal comes
    // from the relay.
    viewer.Connect(relay.port(), kViewer, u"abcd");
    EXPECT_TRUE(uitest::PumpUntil([&] {
        // The last parameter tells the two kinds apart: 1 for a received video, 0 for the own one.
        return Has(viewer.owner, WM_AV_VIDEO_CLOSED, kHost, 1) && Has(viewer.owner, WM_AV_VIDEO_CLOSED, kViewer, 0);
    }, 30000));
    // After the refusal no new video can be started on this object, neither a received one nor the
    // own.
    EXPECT_FALSE(viewer.chat->StartUserVideo(kHost, u"主持", kVideoRect, kVideoWindowStyle, nullptr));
    EXPECT_FALSE(viewer.chat->StartLocalVideo(kViewer, u"我", kVideoRect, kVideoWindowStyle, 0, nullptr));
}

TEST(SorvaneModule, ClicksOnTheVideoReachTheBarItWasMovedInto)
{
    Engine host; // no relay: the own picture shows all the same
    ASSERT_TRUE(host.chat->StartLocalVideo(kHost, u"主持", kVideoRect, kVideoWindowStyle, 0, nullptr));
    CWnd* video = host.chat->GetLocalVideoWnd();
    ASSERT_TRUE(video);
    uitest::RecordingWnd bar;
    // From here on the clicks must go to the parent of the moment, the bar, and not to the owner
    // given at creation; the check on host.owner below proves that it hears nothing.
    video->SetParent(&bar);
    CWnd* picture = video->GetDlgItem(kVideoSwitchChildId);
    ASSERT_TRUE(picture);
    // Waiting for the picture first makes sure that there is a frame to take the snapshot from.
    ASSERT_TRUE(uitest::PumpUntil([&] { return ShowsTestPicture(picture); }, 30000));

    uitest::Click(picture, CPoint(10, 10));
    EXPECT_TRUE(uitest::PumpUntil([&] { return Has(bar, WM_AV_USER_ACTION, kHost, 0); }));
    EXPECT_TRUE(host.owner.Of(WM_AV_USER_ACTION).empty());

    uitest::DoubleClick(picture, CPoint(10, 10));
    ASSERT_TRUE(uitest::PumpUntil([&] { return !bar.Of(WM_AV_SNAPSHOT).empty(); }));
    const uitest::Received snapshot = bar.Of(WM_AV_SNAPSHOT).front();
    EXPECT_EQ(snapshot.wParam, 1u);
    const std::string path = WideToUtf8(reinterpret_cast<LPCWSTR>(snapshot.lParam));
    std::ifstream file(path, std::ios::binary);
    char magic[2] = {};
    file.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM") << path;
    file.close();
    // A BMP file starts with 14 bytes of file header and 40 of picture header, so more than 54
    // bytes means that pixels follow.
    EXPECT_GT(std::filesystem::file_size(path), 54u);
    std::filesystem::remove(path); // the receiver's part
}

TEST(SorvaneModule, TheCaptureObjectNumbersTheDevicesFromOne)
{
    ASSERT_TRUE(TheModule().createCapture);
    EXPECT_EQ(TheModule().create(nullptr), nullptr) << "video windows need an owner";
    IAVCapture* capture = TheModule().createCapture();
    uitest::RecordingWnd page;
    // The second argument chooses the list: 0 for cameras, 1 for microphones. The messages are
    // read without pumping, so they have to be in the page's record when the calls return.
    capture->ShowPreview(page.m_hWnd, 0);
    capture->ShowPreview(page.m_hWnd, 1);
    const auto cameras = page.Of(WM_VIDEO_PREVIEW);
    ASSERT_FALSE(cameras.empty()) << "without a camera the test picture is listed";
    for (size_t i = 0; i < cameras.size(); ++i) {
        EXPECT_EQ(cameras[i].wParam, i + 1);
        EXPECT_NE(*reinterpret_cast<LPCWSTR>(cameras[i].lParam), u'\0');
    }
    // No check for an empty list here: a machine without a microphone is fine, and the loop then
    // does nothing.
    const auto microphones = page.Of(WM_VIDEO_PREVIEW_END);
    for (size_t i = 0; i < microphones.size(); ++i)
        EXPECT_EQ(microphones[i].wParam, i + 1);
    TheModule().releaseCapture(capture);
}

// Under a real display (xcb) only: the own camera beside the same picture
// received through the relay, as the screen shows them.
TEST(SorvanePictures, OwnAndReceivedVideo)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "xcb")
        GTEST_SKIP() << "a picture of the screen needs a display server";
    fake::AvRelayServer relay{"127.0.0.1", 0};
    ASSERT_TRUE(relay.listening());
    Engine host, viewer;
    host.owner.MoveWindow(40, 40, 340, 140);
    host.Connect(relay.port(), kHost);
    viewer.Connect(relay.port(), kViewer);
    ASSERT_TRUE(host.chat->StartLocalVideo(kHost, u"主持", CRect(10, 10, 170, 130), kVideoWindowStyle, 0, nullptr));
    ASSERT_TRUE(viewer.chat->StartUserVideo(kHost, u"主持", CRect(0, 0, 160, 120), kVideoWindowStyle, nullptr));
    CWnd* received = viewer.chat->GetUserVideoWnd(kHost);
    received->SetParent(&host.owner);
    // The own picture reaches from x = 10 to 170, so the received one starts at 170 and both fit
    // side by side in the 340 wide window.
    received->MoveWindow(170, 10, 160, 120);
    viewer.owner.ShowWindow(SW_HIDE); // it would stand over the picture
    CWnd* own = host.chat->GetLocalVideoWnd()->GetDlgItem(kVideoSwitchChildId);
    ASSERT_TRUE(uitest::PumpUntil(
        [&] { return ShowsTestPicture(own) && ShowsTestPicture(received->GetDlgItem(kVideoSwitchChildId)); }, 30000));
    std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    uitest::PumpFor(600); // the display server shows it
    EXPECT_TRUE(uitest::SaveScreenGrab(&host.owner, std::string(OSTREL_TEST_OUTPUT_DIR) + "sorvane_video.png"));
}

TEST(SnapshotFile, RowsAreBottomUpAndPaddedToFourBytes)
{
    // 3 x 2 BGRx: top row blue-ish, bottom row red-ish.
    const std::vector<uint8_t> pixels = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0, 13, 14, 15, 0, 16, 17, 18, 0};
    // A row is 3 x 3 = 9 bytes, padded to 12, so two rows and the 54 header bytes make 78.
    const std::vector<uint8_t> file = EncodeBmp(3, 2, pixels);
    ASSERT_EQ(file.size(), 54u + 2 * 12);
    EXPECT_EQ(file[0], 'B');
    // Header numbers are stored lowest byte first, and each of those checked here fits into its
    // first byte. They are the file size, the start of the pixels, width, height and bits per
    // pixel.
    EXPECT_EQ(file[2], file.size());
    EXPECT_EQ(file[10], 54);
    EXPECT_EQ(file[18], 3);
    EXPECT_EQ(file[22], 2);
    EXPECT_EQ(file[28], 24);
    const std::vector<uint8_t> rows(file.begin() + 54, file.end());
    // The lower row, 10 to 18, comes first, and the fourth byte of each source pixel is left out.
    // The three zeros after each row are the padding.
    EXPECT_EQ(rows, (std::vector<uint8_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
    EXPECT_TRUE(EncodeBmp(0, 2, pixels).empty());
    // 3 x 3 pixels would take 36 bytes and there are 24. The encoder answers with an empty result
    // instead of reading past the end.
    EXPECT_TRUE(EncodeBmp(3, 3, pixels).empty()) << "fewer pixels than the size says";
}
