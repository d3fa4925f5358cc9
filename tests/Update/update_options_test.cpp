/*
 * Checks that ParseCommandLine turns a line of keys into UpdateOptions, with defaults for keys
 * that are absent.
 */
#include "update_options.h"

#include <gtest/gtest.h>

TEST(UpdateOptions, ReadsTheKeysAnywhereWithoutRegardToCase)
{
    struct Case {
        const char16_t* line;
        bool visible;
        const char16_t* builder;
        long hwnd;
        UINT message;
        int type;
    };
    // Numbers are read up to the first character that is no digit, so "12abc" gives 12 and "x"
    // gives 0. The word "hide" counts even inside "xxhidexx", and an empty BuilderId stays empty.
    const Case cases[] = {
        {u"", true, u"", 0, 0, 0},
        {u"hide type=1 hwnd=1234 message=1725", false, u"", 1234, 1725, 1},
        {u"HIDE BuilderId=7 hwnd=65536 message=1727", false, u"7", 65536, 1727, 0},
        {u" BuilderId=81", true, u"81", 0, 0, 0},
        {u"HIDE type=2 hwnd=99 message=1726", false, u"", 99, 1726, 2},
        {u"type=x hwnd=12abc", true, u"", 12, 0, 0},
        {u"xxhidexx builderid=", false, u"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        UpdateOptions o = ParseCommandLine(c.line);
        EXPECT_EQ(o.visible, c.visible) << testing::PrintToString(std::u16string(c.line));
        EXPECT_EQ(o.builderId, c.builder);
        EXPECT_EQ(o.callerWindow, c.hwnd);
        EXPECT_EQ(o.answerMessage, c.message);
        EXPECT_EQ(o.type, c.type);
    }
}
