// The horn bars and the marquee as a room shows them, on the real web
// engine under a display server (xvfb-run): build/tests/output/horn_bar.png.
#include "horn_bars_fixture.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_msg_bar.h"
#include "wnd_new_horn_msg_bar.h"

#include "message_map.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Bounds each wait on the real engine. The waits nest: PageShows and PicturesShown poll through
// Eval, which waits for its own reply with this same limit.
constexpr int kPageWait = 30000;

// The room's background behind the bars.
class CBarsWindow : public CWnd {
protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc)
    {
        // Paints the whole client area and returns TRUE, which tells Windows the background is
        // done, so no default erase follows with the class brush.
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, g_SkinManager.DialogColor);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarsWindow, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

std::u16string Eval(web::IWebView* view, const std::u16string& expression)
{
    // Turns the engine's callback into a plain return value by pumping messages until the reply
    // has arrived. Without the pumping the reply could not be delivered to this thread.
    std::u16string out;
    bool done = false;
    view->Evaluate(expression, [&](const std::u16string& value) {
        out = value;
        done = true;
    });
    uitest::PumpUntil([&] { return done; }, kPageWait);
    return out;
}

bool PageShows(web::IWebView* view, const std::u16string& text)
{
    // Asks again until the text turns up, since lines reach the page some time after they are
    // added. The body test makes the script yield an empty string while the document has no body
    // yet.
    return uitest::PumpUntil(
        [&] { return Eval(view, u"document.body ? document.body.innerText : ''").find(text) != std::u16string::npos; },
        kPageWait);
}

// Every picture of the page has loaded.
bool PicturesShown(web::IWebView* view)
{
    return uitest::PumpUntil(
        [&] {
            // A picture that failed to load also counts as complete, so naturalWidth is needed to
            // tell the two apart. A page without pictures answers yes at once, because every() is
            // true for an empty list.
            return Eval(view, u"Array.prototype.every.call(document.images, function (i) { return i.complete && "
                              u"i.naturalWidth > 0; }) ? 'yes' : 'no'") == u"yes";
        },
        kPageWait);
}

void Fill(CWndHornMsgBar& bar)
{
    // Gives a bar a siege result and four kinds of horn record. The lucky gift line goes in last,
    // so a page that shows it has had the other records handed over before it.
    const auto siege = SiegeRecord(30000001, u"小明", 30000002, u"小红");
    bar.OnSiegeResult(siege.data(), siege.size(), 1);
    const auto horn = HornChat(0, u"userflag=4096;小明(30000001):\r\n大家晚上好，今晚八点歌会不见不散 :0A01", 0x0000CC);
    bar.AddHornRecord(horn.data(), horn.size(), 5, 10002, 0, 30000001);
    const auto system = HornChat(7, u"系统:\r\n欢迎来到<ZWHTML><b>Ostrel 社区</b></ZWHTML>，请文明聊天", 0x0000FF);
    bar.AddHornRecord(system.data(), system.size(), 3, 0, 0, 0);
    const auto stage = HornChat(2, u":\r\n小红 在10002房间送给 小明 10个烟花", 0x8B008B);
    bar.AddHornRecord(stage.data(), stage.size(), 3, 10002, 0, 0);
    const auto lucky = HornChat(5, u":\r\n恭喜小刚送出幸运礼物，得到 500倍奖金！", 0x0066CC);
    bar.AddHornRecord(lucky.data(), lucky.size(), 3, 0, 0, 0);
}

TEST(HornBarPicture, BarsAndMarqueeInARoom)
{
    // Checked before any setup, so a skipped run leaves no global state behind.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) != "xcb")
        GTEST_SKIP() << "a picture needs a display server";
    SetUpProgram();
    g_GlobalData.LoadFaces();
    FakeHornRoom room;
    room.roomId = 10001;
    CBarsWindow window;
    // The bars are laid out with 8 px margins: the marquee ends at y 64, the horn bars run from 72
    // to 412 in a height of 420, and the right one ends at 384 + 368 = 752 of 760.
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"horn bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 760, 420), nullptr, 0));

    CWndMsgBar marquee;
    marquee.SetRoom(&room);
    ASSERT_TRUE(marquee.Create(&window, 1279));
    marquee.MoveWindow(8, 8, 744, 56);
    marquee.SetBkColor(g_SkinManager.PanelColor);
    // This handle belongs to the test, which deletes it below, unlike the ones taken from
    // Bitmap(), which are left alone.
    HBITMAP band = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"msg_bar_bk_1.bmp", kNoTint);
    marquee.SetBackground(band, 3, 0, 0);
    if (band)
        ::DeleteObject(band);
    marquee.SetWelcome(u"测试房间一(10001)", nullptr);

    CWndHornMsgBar classic;
    classic.SetRoom(&room);
    ASSERT_TRUE(classic.Create(&window));
    classic.MoveWindow(8, 72, 368, 340);
    classic.SetColor(g_SkinManager.PanelColor);
    classic.SetBackground(g_SkinManager.Bitmap(SkinImage::HornBarBk), 0, 0);
    classic.SetTitle(u"小喇叭: ");
    CWndNewHornMsgBar fresh;
    fresh.SetRoom(&room);
    ASSERT_TRUE(fresh.Create(&window));
    fresh.MoveWindow(384, 72, 368, 340);
    fresh.SetBackground(g_SkinManager.Bitmap(SkinImage::HornBarBk2), 0, 0);
    Fill(classic);
    Fill(fresh);

    EXPECT_TRUE(PageShows(classic.Pane().GetView(), u"幸运礼物"));
    EXPECT_TRUE(PageShows(fresh.Pane().GetView(), u"幸运礼物"));
    // SetWelcome was given only the room's name and number, so the greeting in front of them comes
    // from the bar.
    EXPECT_TRUE(PageShows(marquee.Pane().GetView(), u"欢迎您来到 - 测试房间一(10001)"));
    for (CWndHornMsgBar* bar : {static_cast<CWndHornMsgBar*>(&classic), static_cast<CWndHornMsgBar*>(&fresh)})
        EXPECT_TRUE(PicturesShown(bar->Pane().GetView()));
    // Text and pictures being present in the document does not mean they are painted yet, so the
    // loop runs a little longer before the grab.
    uitest::PumpFor(300);
    std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    // The path is joined by plain concatenation, so the directory macro has to end with a
    // separator.
    EXPECT_TRUE(uitest::SaveScreenGrab(&window, std::string(OSTREL_TEST_OUTPUT_DIR) + "horn_bar.png"));
    window.DestroyWindow();
    SetAppPathOverride(u"");
}

} // namespace
