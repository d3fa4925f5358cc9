/*
 * Drives CMarqueeModel through a fake host that writes down every page call as text, so a test can
 * check both what was shown and in which order. The model keeps a saved welcome line and the last
 * world item and decides which of them the page shows. The welcome timer, the refresh key and a
 * new item move it from one to the other, so the steps within a test build on each other.
 */
#include "marquee_model.h"

#include "fake_horn_bar_host.h"

#include <gtest/gtest.h>

namespace {

class FakeMarqueeHost : public IMarqueeHost {
public:
    bool HasPage() const override { return page; }
    // Numbers are written bare and texts in single quotes, without any escaping, so the record
    // shows the text just as the model passed it.
    void CallPage(const CString& function, const std::vector<MarqueeArg>& args) override
    {
        std::string call = U8(function) + "(";
        for (size_t i = 0; i < args.size(); ++i)
            call += (i ? "," : "") + (args[i].number ? std::to_string(args[i].value) : "'" + U8(args[i].text) + "'");
        calls.push_back(call + ")");
    }
    bool WelcomeTimerRunning() const override { return timer; }
    // Clears the flag, so a test can see that the model stopped the timer.
    void KillWelcomeTimer() override { timer = false; }
    bool HornSoundOn() const override { return soundOn; }
    void PlayWorldItemSound() override { ++sounds; }
    bool OtherPartnerRoom() const override { return otherPartner; }

    bool page = true, timer = true, soundOn = true, otherPartner = false;
    int sounds = 0;
    std::vector<std::string> calls;
};

const std::string kOpen = "addWord('<span class=\"dtext\"><font style=\"color=ff5a00;\">";
// The 5 is the display parameter before any item has set a larger one.
const std::string kClose = "</font></span>',5)";

TEST(Marquee, DisplayParameterByLength)
{
    // From 1025 on the values follow 5 * (length / 1024 + 1) in whole numbers: 5000 / 1024 is 4,
    // which gives 25. 1024 itself still gives 5.
    for (auto [length, n] : {std::pair{0, 5}, {1024, 5}, {1025, 10}, {2047, 10}, {2048, 15}, {5000, 25}})
        EXPECT_EQ(MarqueeDisplayParameter(length), n) << length;
}

TEST(Marquee, WelcomeLines)
{
    FakeMarqueeHost host;
    CMarqueeModel bar(host);
    bar.SetWelcome(u"", false);
    EXPECT_EQ(host.calls.back(), kOpen + "欢迎您来到" + kClose);
    EXPECT_FALSE(host.timer); // shown: the welcome timer has nothing left to do
    // The room's name is escaped before it goes into the welcome markup, whereas a world item's
    // text reaches the page unchanged.
    bar.SetWelcome(u"<b>歌厅</b>(8001)", false);
    EXPECT_EQ(host.calls.back(), kOpen + "欢迎您来到 - &lt;b&gt;歌厅&lt;/b&gt;(8001)" + kClose);
    // The second form shows a text without saving it; null shows the saved line.
    bar.SetWelcome(u"临时", true);
    EXPECT_EQ(host.calls.back(), kOpen + "临时" + kClose);
    bar.SetWelcome(nullptr, true);
    EXPECT_EQ(host.calls.back(), kOpen + "欢迎您来到 - &lt;b&gt;歌厅&lt;/b&gt;(8001)" + kClose);
}

TEST(Marquee, WorldItemsWelcomeTimerAndRefresh)
{
    FakeMarqueeHost host;
    CMarqueeModel bar(host);
    // The parameter 10 comes from the 1025 handed in, not from the length of this short text.
    bar.AddWorldItem(u"礼物<img>", 3000, 1025, 0, 1);
    EXPECT_EQ(host.calls.back(), "addWord('礼物<img>',10)");
    EXPECT_FALSE(host.timer); // an item within the first seconds stops the welcome
    EXPECT_EQ(host.sounds, 1);
    // While an item shows, a new welcome line waits.
    const size_t calls = host.calls.size();
    bar.SetWelcome(u"房间", false);
    EXPECT_EQ(host.calls.size(), calls);
    // F5 shows the item again.
    bar.OnRefreshKey();
    EXPECT_EQ(host.calls.back(), "addWord('礼物<img>',10)");
    // The welcome timer brings the welcome back.
    bar.OnWelcomeTimer();
    EXPECT_EQ(host.calls.back(), kOpen + "欢迎您来到 - 房间</font></span>',10)");
    EXPECT_FALSE(bar.ItemShown());

    host.soundOn = false;
    bar.AddWorldItem(u"x", 0, 2048, 0, 1);
    // A null text makes no call, so the last one recorded is still that of "x".
    bar.AddWorldItem(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(host.sounds, 1);
    EXPECT_EQ(host.calls.back(), "addWord('x',15)");
}

TEST(Marquee, OtherPartnersChangeTheBackground)
{
    FakeMarqueeHost host;
    host.otherPartner = true;
    CMarqueeModel bar(host);
    const char* styles[] = {"bc2", "bc3", "bc1", "bc2"};
    for (int type = 0; type < 4; ++type) {
        bar.AddWorldItem(u"x", 0, 10, type, 0);
        ASSERT_GE(host.calls.size(), 2u);
        // The background call comes just before addWord, hence the second to last entry. Types 0
        // and 3 share bc2.
        EXPECT_EQ(host.calls[host.calls.size() - 2], std::string("changebc('") + styles[type] + "')");
    }
    // Without the pane nothing is called, the item is still kept.
    host.page = false;
    host.calls.clear();
    bar.AddWorldItem(u"留着", 0, 10, 0, 0);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(U8(bar.LastText()), U8(u"留着"));
}

TEST(Marquee, LongTextsAreShortened)
{
    auto measure = [](const CString& text) { return text.GetLength() * 10; };
    // At 10 per character 100 leaves room for ten, three of them the dots, so seven letters stay.
    // A width of 60 likewise leaves three. At width 10 the text comes back whole, although it
    // measures 50.
    EXPECT_EQ(U8(FitMarqueeText(u"abcdefghijkl", 100, measure)), "abcdefg...");
    EXPECT_EQ(U8(FitMarqueeText(u"abcde", 10, measure)), "abcde");
    EXPECT_EQ(U8(FitMarqueeText(u"abcdefghijklmnop", 60, measure)), "abc...");
    EXPECT_EQ(U8(FitMarqueeText(u"short", 100, measure)), "short");
}

} // namespace
