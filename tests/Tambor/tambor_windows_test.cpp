// The settings program's windows offscreen: the main dialog over a fake
// mixer, the camera dialog and the wizard over a fake camera library (its
// cameras and failures set through the environment), and the real camera
// library's preview.
#include "alsa_mixer_devices.h"
#include "camera_notice.h"
#include "about_dlg.h"
#include "camera_set_dlg.h"
#include "cross_process_window.h"
#include "fake_mixer_devices.h"
#include "fake_timers.h"
#include "glimmet_api.h"
#include "message_box.h"
#include "mic_queue_wizard.h"
#include "mixer_fixture.h"
#include "next_modal.h"
#include "paths.h"
#include "recording_wnd.h"
#include "sink_monitor.h"
#include "tambor_app.h"
#include "tambor_dlg.h"
#include "textconv.h"
#include "ui_testing.h"
#include "virtual_camera.h"
#include "window_handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace mixer_fixture;
using M = CTamborSettingsModel;

// Drives the settings program's dialogs through window messages and checks what comes out: control
// states, mixer values, message box texts and camera notices. The fixture installs process-wide
// hooks (message box runner, virtual camera probe, program folder) and the application options
// before each of its tests, then removes the hooks, because tests share one application object and
// one environment. Camera tests open a modal dialog from the main one, act inside it through
// NextModal, and read the notices afterwards. Tests that need real sound or the program's own
// camera library set those up themselves instead of using the fakes.
constexpr int kCameraList = 1028, kVideoLink = 1021;

// A folder of its own with the fake library and a camera block list.
class Folder {
public:
    // Without the library the folder still holds the block list, so a failed load is the only
    // thing that differs.
    explicit Folder(bool withLibrary = true)
    {
        // mkdtemp overwrites the six X's in place, so this has to be a writable array and not a
        // string literal.
        char name[] = "/tmp/tambor-windows-XXXXXX";
        m_path = mkdtemp(name);
        fs::create_directories(m_path / "NewSkinres");
        // "Blocked" is only part of the fake camera's name "USB Blocked", yet that is enough to
        // leave it out of the dialog's list.
        std::ofstream(m_path / "NewSkinres" / "CameraSet.xml")
            << "<CameraSet><block><name>Blocked</name></block></CameraSet>";
        if (withLibrary)
            fs::copy_file(FAKE_GLIMMET_DIR "/libGlimmet.so", m_path / "libGlimmet.so");
    }
    ~Folder() { fs::remove_all(m_path); }
    // The path ends in "/" because callers append file names to it directly.
    CString Path() const { return CString(Utf8ToWide(m_path.string() + "/")); }

private:
    fs::path m_path;
};

// The notify window of another process, as the client's main window is.
class NotifyWindow {
public:
    NotifyWindow()
        : m_window(AllocateWindowHandle()),
          m_receiver(m_window, u"NotifyWnd", [this](UINT message, WPARAM w, LPARAM l) -> LRESULT {
              // Pairs with the lock in Notices(), so the list is not copied while a notice is
              // being appended.
              std::lock_guard lock(m_mutex);
              // Casting to int turns a WPARAM with all bits set back into -1, the value the tests
              // compare with.
              if (message == WM_CAMERA_CHANGED)
                  m_notices.emplace_back(static_cast<int>(w), static_cast<int>(l));
              return 0;
          })
    {
    }
    DWORD Number() const { return static_cast<DWORD>(WindowHandleNumber(m_window)); }
    // Returns a copy of everything received since construction. Nothing clears the list, so a test
    // compares the whole history or the growth in size.
    std::vector<std::pair<int, int>> Notices()
    {
        // Flushed before locking: the receiver's callback takes the same mutex and could not
        // record a notice while this method held it.
        FlushCameraNotices();
        std::lock_guard lock(m_mutex);
        return m_notices;
    }

private:
    // The order of these members matters. The window handle is made before the receiver that uses
    // it, and the receiver comes last so that the mutex and the list exist before its callback can
    // run and outlive it on destruction.
    std::mutex m_mutex;
    std::vector<std::pair<int, int>> m_notices;
    HWND m_window;
    CCrossProcessWindow m_receiver;
};

class TamborWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Device indexes follow this order: "USB Blocked" is 0, "Cam A" 1, "Cam B" 2. With the
        // first one blocked, list positions are one lower than device indexes.
        setenv("FAKE_GLIMMET_CAMERAS", "USB Blocked|Cam A|Cam B", 1);
        // Environment changes last for the whole process, so a failure set by an earlier test has
        // to be cleared here.
        unsetenv("FAKE_GLIMMET_FAIL");
        SetAppPathOverride(folder.Path());
        TamborApp& app = TheTamborApp();
        app.options = TamborCommandLine{notify.Number(), 0, folder.Path(), folder.Path()};
        // Recording the text and answering IDOK at once keeps a modal box from halting the test.
        SetMessageBoxRunner([this](HWND, const CString& text, const CString&, UINT) {
            boxes.push_back(WideToUtf8(text.str()));
            return IDOK;
        });
        // The probe reads the flag at each call, so a test can "install" the virtual camera
        // halfway through.
        SetVirtualCameraProbe([this] { return installed; });
    }
    void TearDown() override
    {
        // Both hooks capture this fixture, so they have to go before it is destroyed.
        SetMessageBoxRunner(nullptr);
        SetVirtualCameraProbe(nullptr);
        SetAppPathOverride(u"");
    }

    // A main dialog over a fake mixer, shown.
    std::unique_ptr<CTamborDlg> MainDialog()
    {
        // The dialog works on the fixture's own mixers, so a test fills in the devices before
        // calling MainDialog and can look up the written values there afterwards.
        auto dialog = std::make_unique<CTamborDlg>(nullptr, mixers);
        EXPECT_TRUE(dialog->Create(CTamborDlg::kTemplate.Id()));
        return dialog;
    }

    // Opens the camera dialog from the main dialog's link and runs act in it.
    void RunCameraDialog(CTamborDlg& main, std::function<void(CCameraSetDlg&)> act)
    {
        // Has to be armed before the click is sent: SendMessage returns only after the modal
        // dialog has closed. For the same reason act must end the dialog, or the test never gets
        // past the next line.
        uitest::NextModal<CCameraSetDlg> next(std::move(act));
        main.SendMessage(WM_COMMAND, MAKEWPARAM(kVideoLink, STN_CLICKED), 0);
        EXPECT_TRUE(next.Ran());
    }

    Folder folder;
    NotifyWindow notify;
    FakeMixerDevices mixers;
    std::vector<std::string> boxes;
    bool installed = false;
};

void Select(CCameraSetDlg& dialog, int position)
{
    // SetCurSel does not notify the parent, so the CBN_SELCHANGE a user's choice would cause is
    // sent by hand.
    dialog.m_cameras.SetCurSel(position);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(kCameraList, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(dialog.m_cameras.m_hWnd));
}

} // namespace

TEST_F(TamborWindows, CameraNoticesCarryTheDeviceIndexOnSelectionAndAfterOk)
{
    auto main = MainDialog();
    RunCameraDialog(*main, [](CCameraSetDlg& d) { d.EndDialog(IDCANCEL); });
    EXPECT_EQ(notify.Notices(), (std::vector<std::pair<int, int>>{{-1, 0}})) << "a first cancel posts -1";

    // The list holds Cam A and Cam B, devices 1 and 2. Position 1 therefore has to be reported as
    // device 2, which tells a device index from a list position.
    RunCameraDialog(*main, [](CCameraSetDlg& d) {
        ASSERT_EQ(d.m_cameras.GetCount(), 2) << "the blocked camera is left out";
        EXPECT_EQ(d.m_cameras.GetCurSel(), 0);
        Select(d, 1); // "Cam B", the library's third camera
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    RunCameraDialog(*main, [](CCameraSetDlg& d) { d.EndDialog(IDCANCEL); });
    // The history in order: -1 from the first cancel, 2 on selecting, 2 after OK, and 2 again
    // after the last run, since cancelling keeps the earlier choice.
    EXPECT_EQ(notify.Notices(), (std::vector<std::pair<int, int>>{{-1, 0}, {2, 0}, {2, 0}, {2, 0}}));
    EXPECT_EQ(main->CameraChoice(), 2);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    main->DestroyWindow();
}

TEST_F(TamborWindows, CameraFailuresAreSaidInAMessageBox)
{
    // fail is the value given to FAKE_GLIMMET_FAIL, library says whether the skin folder has the
    // fake library, and select asks for a camera switch once the dialog is up.
    struct Case {
        const char* what;
        const char* fail;
        bool library;
        bool select;
        const char* box;
    };
    const Case cases[] = {
        {"no library in the skin folder", "", false, false, "初始化失败"},
        {"no camera object", "create", true, false, "创建视频失败"},
        {"the preview does not start", "init", true, false, "加载摄像头失败"},
        {"switching cameras fails", "change", true, true, "加载摄像头失败"},
    };
    auto main = MainDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder skin(c.library);
        // The camera dialog is opened anew for each case and finds its library through this
        // option, so one main dialog serves all four cases.
        TheTamborApp().options.skinFolder = skin.Path();
        setenv("FAKE_GLIMMET_FAIL", c.fail, 1);
        boxes.clear();
        // Notices pile up over the cases, so only the increase is compared.
        const size_t noticesBefore = notify.Notices().size();
        RunCameraDialog(*main, [&](CCameraSetDlg& d) {
            if (c.select)
                Select(d, 0);
            // The failure may be reported only after the dialog is up, so messages are pumped
            // until a box appears, for at most ten seconds, before the dialog is closed.
            uitest::PumpUntil([&] { return !boxes.empty(); }, 10000);
            d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(boxes, (std::vector<std::string>{c.box}));
        // Only the main dialog's notice after the run, never one for a failed switch.
        EXPECT_EQ(notify.Notices().size(), noticesBefore + 1);
    }
    main->DestroyWindow();
}

TEST_F(TamborWindows, ALibraryOutsideTheProgramFolderIsNeverLoaded)
{
    Folder planted;
    Folder empty(false);
    // The working directory belongs to the process and is about to point into a folder that is
    // deleted when the test ends, so it is put back below.
    const fs::path before = fs::current_path();
    fs::current_path(NativePath(planted.Path()));
    setenv("LD_LIBRARY_PATH", NativePath(planted.Path()).c_str(), 1);
    SetAppPathOverride(empty.Path());
    GlimmetApi api;
    EXPECT_EQ(api.Load(u""), 0) << "the working directory's or the search path's library was loaded";
    EXPECT_EQ(LoadLibraryW(u"Glimmet.dll"), nullptr);
    // The counter-check: the same library loads once its folder is the program folder, so the
    // refusals above were not due to a file that cannot be loaded.
    SetAppPathOverride(planted.Path());
    EXPECT_EQ(api.Load(u""), 1);
    fs::current_path(before);
    unsetenv("LD_LIBRARY_PATH");
}

TEST_F(TamborWindows, TheMainDialogShowsAndWritesTheMixer)
{
    // A slider shows the louder channel divided by 15: master 45000 / 15 = 3000, wave out 3000 /
    // 15 = 200, playback microphone 600 / 15 = 40, stereo mix 1200 / 15 = 80, recording microphone
    // 900 / 15 = 60.
    FakeMixerDevice device = Device(
        {Line(T::kSpeakers, {Control(C::kVolume, {30000, 45000})}, 2, MixerTarget::kWaveOut,
              {Line(T::kWaveOut, {Control(C::kVolume, {3000, 1500}), Mute(0)}),
               Line(T::kMicrophone, {Control(C::kVolume, {600}), Mute(1)}, 1)}),
         Line(T::kWaveIn,
              {Selector({{"Microphone", T::kMicrophone}, {"Stereo Mix", T::kAnalog}}, {1, 0})}, 2,
              MixerTarget::kWaveIn,
              {Line(T::kMicrophone, {Control(C::kVolume, {450, 900}), Mute(1), Control(C::kOnOff, {1}, 1)}),
               Line(T::kAnalog, {Control(C::kVolume, {1200, 1200})})})});
    mixers.devices = {device};
    mixers.preferred = 0;
    auto main = MainDialog();
    struct Expected {
        int id;
        int position;
    };
    for (const Expected& e : {Expected{M::kMasterSlider, 3000}, {M::kWaveOutSlider, 200},
                              {M::kPlaybackMicSlider, 40}, {M::kMixSlider, 80}, {M::kRecordMicSlider, 60}}) {
        SCOPED_TRACE(e.id);
        CSkinSlider& slider = main->Slider(e.id);
        EXPECT_EQ(slider.GetPos(), e.position);
        // The same scale gives the range: 65535 / 15 = 4369.
        EXPECT_EQ(slider.GetRangeMax(), 65535 / 15);
        CRect r;
        slider.GetWindowRect(&r);
        EXPECT_EQ(r.Width(), 119);
        EXPECT_EQ(r.Height(), 14);
    }
    auto* talk = static_cast<CButton*>(main->GetDlgItem(M::kTalkRadio));
    // The recording selector starts as {1, 0}, with the microphone chosen, which is what the
    // checked talk button shows.
    EXPECT_EQ(talk->GetCheck(), BST_CHECKED);
    auto* boost = static_cast<CButton*>(main->GetDlgItem(M::kBoostBox));
    EXPECT_EQ(boost->GetCheck(), BST_CHECKED);
    // The box starts checked because the recording microphone's on/off control is 1; one click has
    // to clear both the box and the mixer's value.
    main->SendMessage(WM_COMMAND, MAKEWPARAM(M::kBoostBox, BN_CLICKED), 0);
    EXPECT_EQ(boost->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(ControlOf(mixers.devices[0], T::kWaveIn, T::kMicrophone, C::kOnOff).values[0], 0);

    CSkinSlider& master = main->Slider(M::kMasterSlider);
    // SetPos alone tells the dialog nothing, so the scroll message follows. Position 100 is
    // written as 100 * 15 = 1500 to both channels, whatever their earlier balance.
    master.SetPos(100);
    main->SendMessage(WM_HSCROLL, SB_THUMBTRACK, reinterpret_cast<LPARAM>(master.m_hWnd));
    EXPECT_EQ(ControlOf(mixers.devices[0], T::kSpeakers, kDestinationLine, C::kVolume).values, (Values{1500, 1500}));
    EXPECT_TRUE(main->GetExStyle() & WS_EX_TOOLWINDOW);

    // The command sent is 0x13; without its low four bits it is 0x10, which opens the about box.
    uitest::NextModal<CAboutDlg> about([](CAboutDlg& box) { box.EndDialog(IDOK); });
    main->SendMessage(WM_SYSCOMMAND, 16 | 0x3, 0); // the low four bits do not count
    EXPECT_TRUE(about.Ran());
    main->DestroyWindow();
}

TEST_F(TamborWindows, MoreVolumeStartsTheVolumeControlWhenThePathHasOne)
{
    Folder tools(false);
    const std::string marker = NativePath(tools.Path()) + "started";
    const std::string program = NativePath(tools.Path()) + "pavucontrol";
    // Stands in for the volume control: a script whose only effect is a marker file, which proves
    // that it was started.
    std::ofstream(program) << "#!/bin/sh\ntouch '" << marker << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    const char* saved = std::getenv("PATH");
    // Copied, because the pointer from getenv may no longer be valid once setenv changes PATH.
    const std::string before = saved ? saved : "";
    auto main = MainDialog();
    // PATH changes after the dialog is made, so the lookup has to happen at the click. The system
    // folders stay in it because the script needs touch.
    setenv("PATH", (NativePath(tools.Path()) + ":/usr/bin:/bin").c_str(), 1);
    main->SendMessage(WM_COMMAND, MAKEWPARAM(1019, STN_CLICKED), 0);
    EXPECT_TRUE(uitest::PumpUntil([&] { return fs::exists(marker); }, 20000));
    fs::remove(program);
    fs::remove(marker);
    setenv("PATH", "/nonexistent", 1);
    main->SendMessage(WM_COMMAND, MAKEWPARAM(1019, STN_CLICKED), 0); // none on the path: nothing happens
    setenv("PATH", before.c_str(), 1);
    main->DestroyWindow();
}

TEST_F(TamborWindows, TheShortWizardWalksSpeakerMicrophoneCameraAndWaitsForTheVirtualCamera)
{
    // The pages on the real mixers: with the test sound server the speaker
    // test is heard on its sink.
    CAlsaMixerDevices alsa;
    // The program keeps using this local object, so the setting is reset at the end, after the
    // wizard's window is gone.
    SetSystemMixerDevices(&alsa);
    TheTamborApp().options.programFolder = u"" OSTREL_PROGRAM_DIR_U "/";
    // Made before the wizard, so that the timers it starts run on the test's clock.
    uitest::FakeTimers timers;
    CMicQueueWizard wizard;
    wizard.SetStartMode(CWizardSteps::kShortRun);
    ASSERT_TRUE(wizard.Create(CMicQueueWizard::kTemplate.Id()));
    wizard.ShowWindow(SW_SHOW);
    CWnd* previous = wizard.GetDlgItem(1022);
    CWnd* next = wizard.GetDlgItem(1023);
    // The short run begins at step 3, the speaker, and goes on to 4, the microphone, and 5, the
    // camera. There is no step before 3 to return to.
    EXPECT_EQ(wizard.Steps().Current(), 3);
    EXPECT_TRUE(wizard.SpeakerPage().IsWindowVisible());
    EXPECT_FALSE(previous->IsWindowEnabled());

    // Without a sound server the pages stay empty; the steps are the same.
    const bool speakers = wizard.SpeakerPage().Model().Slider().has_value();
    std::unique_ptr<SinkMonitor> monitor;
    // Peaks from 2 to 8 count as neither loud nor silent, so slight noise cannot satisfy either
    // check.
    const auto loud = [](int peak) { return peak > 8; };
    const auto silent = [](int peak) { return peak <= 1; };
    CString text;
    if (speakers) {
        monitor = std::make_unique<SinkMonitor>();
        ASSERT_TRUE(monitor->IsOpen());
        // The sink has to be quiet first, or the loud buffer after the click would prove nothing.
        EXPECT_TRUE(monitor->NextBuffers(4, silent));
        wizard.SpeakerPage().SendMessage(WM_COMMAND, MAKEWPARAM(1055, BN_CLICKED), 0);
        wizard.SpeakerPage().m_test.GetWindowText(text);
        EXPECT_EQ(text, CString(u"停止(S)"));
        EXPECT_TRUE(monitor->NextBuffers(1, loud)) << "the test sound is not heard";
        wizard.SpeakerPage().SendMessage(WM_COMMAND, MAKEWPARAM(1055, BN_CLICKED), 0);
        // The sound has pauses of its own. Sixteen quiet buffers in a row, about a second, outlast
        // them and show that it really stopped.
        EXPECT_TRUE(monitor->NextBuffers(16, silent)) << "stopping leaves it playing";
        // Started once more so that leaving the step has a playing sound to stop.
        wizard.SpeakerPage().SendMessage(WM_COMMAND, MAKEWPARAM(1055, BN_CLICKED), 0);
        EXPECT_TRUE(monitor->NextBuffers(1, loud));
    }
    wizard.SendMessage(WM_COMMAND, MAKEWPARAM(1023, BN_CLICKED), 0);
    EXPECT_EQ(wizard.Steps().Current(), 4);
    EXPECT_TRUE(wizard.MicrophonePage().IsWindowVisible());
    EXPECT_FALSE(wizard.SpeakerPage().Model().IsPlaying()) << "leaving the speaker step stops the sound";
    if (speakers) {
        EXPECT_TRUE(monitor->NextBuffers(16, silent)) << "leaving the step leaves it playing";
        wizard.SpeakerPage().m_test.GetWindowText(text);
        EXPECT_EQ(text, CString(u"测试(T)"));
        monitor.reset();
    }

    // Asks the loaded fake library how many camera objects it has made, or gives -1 if the export
    // is not found. It goes through the video page, so it may be called only while that page
    // exists.
    auto objectsMade = [&] {
        auto count = reinterpret_cast<int (*)()>(
            GetProcAddress(wizard.VideoPage()->Library().library, "FakeGlimmetObjectsMade"));
        return count ? count() : -1;
    };
    wizard.SendMessage(WM_COMMAND, MAKEWPARAM(1023, BN_CLICKED), 0);
    ASSERT_EQ(wizard.Steps().Current(), 5);
    ASSERT_TRUE(wizard.VideoPage());
    const int firstEntry = objectsMade();
    next->GetWindowText(text);
    EXPECT_EQ(text, CString(u"完成"));
    // The probe still answers false here, so neither finishing nor choosing a camera is possible
    // yet.
    EXPECT_FALSE(next->IsWindowEnabled());
    EXPECT_FALSE(wizard.VideoPage()->m_cameras.IsWindowEnabled());

    installed = true;
    // The page notices the installed camera on a timer; advancing the fake clock makes that second
    // pass at once.
    timers.Advance(1000);
    uitest::Pump();
    EXPECT_TRUE(next->IsWindowEnabled()) << "finish waits at most a second for the virtual camera";
    EXPECT_TRUE(wizard.VideoPage()->m_cameras.IsWindowEnabled());

    wizard.SendMessage(WM_COMMAND, MAKEWPARAM(1022, BN_CLICKED), 0);
    EXPECT_EQ(wizard.Steps().Current(), 4);
    // Going back destroys the page, which is why it is fetched anew after the next step forward.
    EXPECT_EQ(wizard.VideoPage(), nullptr);
    wizard.SendMessage(WM_COMMAND, MAKEWPARAM(1023, BN_CLICKED), 0);
    ASSERT_TRUE(wizard.VideoPage());
    EXPECT_GT(objectsMade(), firstEntry) << "each entry to the camera step makes a new camera object";
    wizard.DestroyWindow();
    SetSystemMixerDevices(nullptr);
}

TEST(GlimmetLibrary, ListsTheCamerasAndItsPreviewMoves)
{
    // A registry the build can write: without one every process rescans.
    setenv("GST_REGISTRY", GST_REGISTRY_FILE, 0);
    SetAppPathOverride(u"" OSTREL_PROGRAM_DIR_U "/");
    GlimmetApi api;
    ASSERT_EQ(api.Load(u""), 1);
    ASSERT_TRUE(api.CreateObject());
    const int count = api.GM_GetDeviceCount(api.object);
    ASSERT_GE(count, 1);
    char name[100] = {};
    ASSERT_TRUE(api.GM_GetDeviceName(api.object, 0, name, sizeof name));
    EXPECT_GT(std::strlen(name), 0u);
    // Valid indexes run from 0 to count - 1, so count itself is the first one to be refused.
    EXPECT_FALSE(api.GM_GetDeviceName(api.object, count, name, sizeof name));

    uitest::RecordingWnd parent(CRect(0, 0, 200, 170));
    CStatic preview;
    ASSERT_TRUE(preview.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 176, 144), &parent, 1029));
    // The library gets the window as a 32-bit number; the last two arguments match the preview's
    // own 176 by 144 size.
    ASSERT_TRUE(api.GM_Init(api.object, static_cast<int32_t>(WindowHandleNumber(preview.m_hWnd)), 0, 320, 240, 176,
                            144));
    const COLORREF blank = uitest::BackingPixel(&preview, 88, 72);
    // Samples a grid of 11 by 9 points, 16 pixels apart. Comparing whole grids notices a change at
    // any one of the 99 points.
    auto picture = [&] {
        std::vector<COLORREF> pixels;
        for (int y = 8; y < 144; y += 16)
            for (int x = 8; x < 176; x += 16)
                pixels.push_back(uitest::BackingPixel(&preview, x, y));
        return pixels;
    };
    const std::vector<COLORREF> empty = picture();
    ASSERT_TRUE(uitest::PumpUntil([&] { return picture() != empty; }, 20000)) << "no frame arrived";
    (void)blank;
    // The first wait ends when anything is drawn; only a second, different picture shows that
    // frames keep coming.
    const std::vector<COLORREF> first = picture();
    EXPECT_TRUE(uitest::PumpUntil([&] { return picture() != first; }, 5000)) << "the preview stands still";

    // The adjustment window: brightness all the way down darkens the picture.
    auto darkest = [&] {
        // The highest colour value over all sample points: if even that is below 40, the whole
        // grid is dark.
        int brightest = 0;
        for (COLORREF c : picture())
            brightest = std::max({brightest, int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))});
        return brightest;
    };
    // Armed before GM_Adjustment, which returns only after this callback has closed the window.
    uitest::NextModal<CDialog> adjust([&](CDialog& window) {
        CString caption;
        window.GetWindowText(caption);
        EXPECT_EQ(caption, CString(u"画质调节"));
        std::vector<CSliderCtrl*> sliders;
        for (CWnd* child = window.GetWindow(GW_CHILD); child; child = child->GetNextWindow())
            if (auto* slider = dynamic_cast<CSliderCtrl*>(child))
                sliders.push_back(slider);
        ASSERT_EQ(sliders.size(), 2u) << "brightness and contrast";
        EXPECT_EQ(sliders[0]->GetPos(), 0);
        EXPECT_EQ(sliders[1]->GetPos(), 100);
        // The position is set first because the scroll message makes the window act on it; the
        // darker picture then arrives with later frames, hence the wait.
        sliders[0]->SetPos(sliders[0]->GetRangeMin());
        window.SendMessage(WM_HSCROLL, SB_THUMBTRACK, reinterpret_cast<LPARAM>(sliders[0]->m_hWnd));
        EXPECT_TRUE(uitest::PumpUntil([&] { return darkest() < 40; }, 5000)) << "brightness " << darkest();
        window.EndDialog(IDOK);
    });
    EXPECT_EQ(api.GM_Adjustment(api.object), 1);
    EXPECT_TRUE(adjust.Ran());

    EXPECT_TRUE(api.GM_ChangeDevice(api.object, 0));
    EXPECT_FALSE(api.GM_ChangeDevice(api.object, count));
    api.Unload();
    SetAppPathOverride(u"");
}

TEST_F(TamborWindows, TheMicrophoneBarShowsTheInputOfTheTestServer)
{
    CAlsaMixerDevices alsa;
    {
        // The probe mixer lives in its own block, so it is gone before the pages open theirs.
        CRecordMixer probe(alsa);
        if (!probe.Open())
            GTEST_SKIP() << "no sound server answers; scripts/test starts one";
    }
    uitest::FakeTimers timers;
    uitest::RecordingWnd parent(CRect(0, 0, 400, 200));
    // One timer tick after each fresh recording buffer (64 ms): until the
    // bar passes the test `count` ticks in a row.
    auto barFor = [&](CMicrophonePage& page, size_t count, auto test) {
        size_t inRow = 0;
        // At most 400 ticks of 70 ms, about 28 seconds. One failing tick sets the run back to
        // zero.
        for (int tick = 0; tick < 400 && inRow < count; ++tick) {
            uitest::PumpFor(70);
            timers.Advance(100);
            uitest::Pump();
            inRow = test(page.m_levelBar.GetLevel()) ? inRow + 1 : 0;
        }
        return inRow >= count;
    };
    const auto sounding = [](int level) { return level > 0; };
    const auto silent = [](int level) { return level == 0; };
    struct Case {
        const char* source;
        bool sliderAtZero;
        bool heard;
    };
    // The tone at full volume has to move the bar; the tone at volume 0 and the silent source must
    // not.
    for (const Case& c : {Case{"sine", false, true}, Case{"sine", true, false}, Case{"nullsrc", false, false}}) {
        SCOPED_TRACE(testing::Message() << c.source << (c.sliderAtZero ? ", slider at 0" : ""));
        // Set before the page is created, since the recording picks its source from the
        // environment when it opens.
        setenv("PULSE_SOURCE", c.source, 1);
        CMicrophonePage page(alsa);
        ASSERT_TRUE(page.Create(CMicrophonePage::kTemplate.Id(), &parent));
        const int full = page.m_slider.GetRangeMax();
        page.m_slider.SetPos(c.sliderAtZero ? 0 : full);
        page.SendMessage(WM_HSCROLL, SB_THUMBTRACK, reinterpret_cast<LPARAM>(page.m_slider.m_hWnd));
        // One sounding tick proves that the tone arrives, while a single zero proves little, so
        // silence has to last eight ticks.
        if (c.heard)
            EXPECT_TRUE(barFor(page, 1, sounding)) << "the bar stayed empty";
        else
            EXPECT_TRUE(barFor(page, 8, silent)) << "the bar moved";
        // The slider sets the server's recording volume, which outlasts the page; left at 0 it
        // would mute later cases.
        page.m_slider.SetPos(full);
        page.SendMessage(WM_HSCROLL, SB_THUMBTRACK, reinterpret_cast<LPARAM>(page.m_slider.m_hWnd));
        page.DestroyWindow();
    }
    unsetenv("PULSE_SOURCE");
}
