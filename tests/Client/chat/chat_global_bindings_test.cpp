// The chat lines' lists and switches as the global data object holds them.
#include "chat_global_bindings.h"
#include "global_data.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Copies the name without a terminator, so the field must already hold zeros behind it. Reading
// the name back relies on that.
void SetSite(PartnerSite& site, LONG id, const char16_t* name)
{
    site.id = id;
    std::copy(name, name + std::char_traits<char16_t>::length(name), site.name);
}

TEST(ChatGlobalBindings, ListsComeFromTheGlobalData)
{
    CGlobalData data;
    data.Stars = {{3, 2, 5046}, {1, 0, 2067}};
    PackageRecord first = {}, second = {};
    // Both packages share number 9 to show that the first match wins.
    first.packageId = second.packageId = 9;
    std::fill(std::begin(first.picture), std::end(first.picture), u'p'); // no terminator
    std::copy_n(u"other.gif", 9, second.picture);
    data.Packages = {first, second};
    SetSite(data.PartnerSites[0], 17, u"主站");
    SetSite(data.PartnerSites[1], 30, u"第二站");
    data.PartnerSiteCount = 2;

    CChatGlobalLists lists(data);
    EXPECT_EQ(lists.StarListValue(3, 2), 5046u);
    // Both keys must match: 3 and 0 each occur in the list, but not in the same entry, so the
    // value is 0.
    EXPECT_EQ(lists.StarListValue(3, 0), 0u);
    CString text;
    ASSERT_TRUE(lists.FindPackage(9, text));
    EXPECT_EQ(text, CString(std::u16string(64, u'p'))) << "the first package, its field whole";
    EXPECT_FALSE(lists.FindPackage(10, text));
    ASSERT_TRUE(lists.ServerName(30, text)) << "servers are found by number, not position";
    EXPECT_EQ(text, CString(u"第二站"));
    EXPECT_FALSE(lists.ServerName(1, text));
    data.PartnerSiteCount = 99; // a damaged count reads no further than the list
    // No site has this number, so the search has to run to its end, where only the bound on the
    // list can stop it.
    EXPECT_FALSE(lists.ServerName(12345, text));
}

TEST(ChatGlobalBindings, SwitchesAndLinksComeFromTheSettings)
{
    CGlobalData data;
    int roomSoundOff = 0;
    // The room switch is passed by address, so the later changes to roomSoundOff reach the
    // existing object.
    CChatGlobalOptions options(data, &roomSoundOff);
    EXPECT_EQ(options.RvPartnerCode(), 0) << "no second partner site";
    // Set after the options were built: the settings are read at each call and not copied at
    // construction.
    SetSite(data.PartnerSites[1], 30, u"第二站");
    data.PartnerSiteCount = 2;
    EXPECT_EQ(options.RvPartnerCode(), 30);

    struct {
        int noHornSound, roomOff;
        bool on;
    } sounds[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}};
    // The sound is on only while both switches are 0; either one alone turns it off.
    for (const auto& s : sounds) {
        data.NoHornSound = s.noHornSound;
        roomSoundOff = s.roomOff;
        EXPECT_EQ(options.HornSoundOn(), s.on) << s.noHornSound << s.roomOff;
    }
    // The loop leaves NoHornSound at 0, so the missing room switch counts as not switched off.
    EXPECT_TRUE(CChatGlobalOptions(data).HornSoundOn()) << "no room switch";

    data.VipInOutMsg2 = 1;
    // 2 rather than 1: a non-zero value reads as true.
    data.NoGame = 2;
    data.BlockPropMessages = 1;
    std::copy_n(u"http://car/", 11, data.CARIMAGEURL);
    data.FLASHCABURL = u"http://flash/cab";
    EXPECT_TRUE(options.ShowDepartures());
    EXPECT_TRUE(options.NoGame());
    EXPECT_TRUE(options.BlockPropMessages());
    EXPECT_EQ(options.CarImageUrl(), CString(u"http://car/"));
    EXPECT_EQ(options.FlashCabinetUrl(), CString(u"http://flash/cab"));
}

} // namespace
