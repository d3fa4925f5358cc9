// A picture of the lucky-award strip with the default skin, for a look by
// eye: under a display server (xvfb-run) into build/tests/output. The mass
// gift's is taken over the room, with the room tests.
#include "dialog_attach.h"
#include "special_dialog_fixture.h"
#include "ui_testing.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Skips the picture unless the platform is xcb. The base SetUp runs before the check, and gtest
// calls TearDown for a skipped test too, so the globals are set and cleared in pairs.
class SpecialGiftPictures : public SpecialDialogTest {
protected:
    void SetUp() override
    {
        SpecialDialogTest::SetUp();
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if (!platform || std::string(platform) != "xcb")
            GTEST_SKIP() << "pictures are taken under a display server";
        std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    }
};

// Knows no user names, so the sender's name on the strip has to come from the notice itself.
struct NamedRoom : IAwardStripRoom {
    bool HasProp(LONG id) override { return id == 1001; }
    bool GetUserName(LONG, CString&) override { return false; }
    bool ViewerIsSysManager() override { return false; }
};

// Writes the bytes of v at a position and grows the string with zeros if needed; writing at size()
// therefore appends. The type given at the call decides how many bytes are written.
template <typename T>
void Put(std::string& s, size_t at, T v)
{
    if (s.size() < at + sizeof v)
        s.resize(at + sizeof v, '\0');
    std::memcpy(s.data() + at, &v, sizeof v);
}

// Builds head, names, second block and awards in that order. Each name is a length in bytes
// followed by its UTF-16 text without a terminator, so two characters take 4 + 4 bytes and the
// empty third name just 4.
std::string MakeAwardNotice(const std::u16string& sender, const std::vector<std::pair<LONG, SHORT>>& awards)
{
    std::string names;
    for (const std::u16string& name : {sender, std::u16string(u"小红"), std::u16string()}) {
        Put<LONG>(names, names.size(), static_cast<LONG>(name.size() * 2));
        names.append(reinterpret_cast<const char*>(name.data()), name.size() * 2);
    }
    std::string head(68, '\0');
    // Both blocks keep the length of what follows them at byte 2, so this can be filled in only
    // after the names are complete.
    Put<SHORT>(head, 2, static_cast<SHORT>(names.size()));
    Put<LONG>(head, 4, 5001);
    Put<LONG>(head, 12, 1001);
    Put<BYTE>(head, 44, 1);
    std::string list;
    for (auto [amount, times] : awards) {
        Put<LONG>(list, list.size(), amount);
        // The SHORT is widened to a LONG, which makes every award 8 bytes.
        Put<LONG>(list, list.size(), times);
    }
    std::string second(68, '\0');
    Put<SHORT>(second, 2, static_cast<SHORT>(list.size()));
    return head + names + second + list;
}

} // namespace

TEST_F(SpecialGiftPictures, AwardStrip)
{
    CWnd pane;
    ASSERT_TRUE(pane.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 300), nullptr, 0));
    NamedRoom room;
    auto* strip = new CDialogAttach(&pane);
    ASSERT_TRUE(strip->Create());
    strip->SetRoom(&room);
    strip->SetTopWnd(&pane);
    strip->SetWindowPos(nullptr, 110, 110, CDialogAttach::kWidth, CDialogAttach::kHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    const std::string notice = MakeAwardNotice(u"小明", {{1000, 10}, {52000, 500}});
    strip->AddAwardList(reinterpret_cast<const BYTE*>(notice.data()), notice.size());
    // Waits for both the scrolling and the shaking to stop; a picture taken earlier would catch
    // the strip in motion.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !strip->TimerRunning(kStripScrollTimer) && !strip->TimerRunning(kStripShakeTimer); }));
    uitest::PumpFor(600);
    EXPECT_TRUE(uitest::SaveScreenGrab(strip, std::string(OSTREL_TEST_OUTPUT_DIR) + "lucky_award.png"));
    // The window is closed by hand, without waiting for the strip to do it, and before the object
    // is deleted.
    strip->DestroyWindow();
    delete strip;
    pane.DestroyWindow();
}
