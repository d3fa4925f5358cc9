/*
 * A gift that carries a typed message is sent through SendMessageProp, and the record or the
 * refusal is read back from the recording room. The count arrives as text, the message passes the
 * viewer's word filter, and the receiver's name comes from the room's table. The returned step
 * tells whether the form closes or stays open for a correction.
 */
#include "message_prop_rules.h"
#include "recording_gift_room.h"

#include <gtest/gtest.h>

namespace {

SpecialGiftViewer Viewer()
{
    SpecialGiftViewer v;
    v.userId = 5000;
    v.name = u"tester";
    v.money = 300;
    v.wordFilter = {u"坏话"};
    return v;
}

MessagePropForm Form(const char16_t* count, LONG prop = 1001, LONG receiver = 5001)
{
    return MessagePropForm{prop, receiver, count, u"不说坏话"};
}

} // namespace

TEST(MessageProp, SendsTheCountWithAFilteredMessage)
{
    RecordingGiftRoom room;
    room.users = {{5000, u"tester"}, {5001, u"小红"}};
    room.sentValues[{1001, 5001}] = 2;
    EXPECT_EQ(SendMessageProp(&room, Viewer(), Form(u"1314")), GiftStep::Close);
    ASSERT_EQ(room.gifts.size(), 1u);
    const SentGift& g = room.gifts[0];
    EXPECT_EQ(g.flag, 0);
    EXPECT_EQ(g.At<LONG>(8), 5001);
    EXPECT_EQ(g.At<LONG>(16), 1314);
    EXPECT_EQ(g.At<LONG>(24), 2);
    EXPECT_EQ(g.At<BYTE>(34), 0);
    // The filtered word has two characters but its replacement has three stars, so a filtered
    // message can be longer than the typed one.
    EXPECT_EQ(g.Names(), (std::vector<std::u16string>{u"tester", u"小红", u"不说***"}));
}

TEST(MessageProp, WhatDoesNotSend)
{
    struct Case {
        const char* what;
        MessagePropForm form;
        bool inRoom;
        GiftStep step;
        std::vector<std::u16string> lines;
    };
    const std::u16string badCount = u"您选择赠送道具的数目不对，请重新选择数目!";
    // A bad count keeps the form open, since the user can correct it. A receiver who has left
    // cannot be corrected, so that case closes with a message, and a form without a gift closes
    // silently.
    const Case cases[] = {
        {"no gift chosen", Form(u"1", 0), true, GiftStep::Close, {}},
        {"count 0", Form(u"0"), true, GiftStep::Stay, {badCount}},
        {"count -5", Form(u"-5"), true, GiftStep::Stay, {badCount}},
        {"empty count", Form(u""), true, GiftStep::Stay, {badCount}},
        {"receiver gone", Form(u"1"), false, GiftStep::Close, {u"您送赠送的对象已经不在房间"}},
    };
    for (const Case& c : cases) {
        RecordingGiftRoom room;
        // Leaving 5001 out of the table is what makes the receiver count as gone.
        if (c.inRoom)
            room.users[5001] = u"小红";
        EXPECT_EQ(SendMessageProp(&room, Viewer(), c.form), c.step) << c.what;
        EXPECT_EQ(room.lines, c.lines) << c.what;
        EXPECT_TRUE(room.gifts.empty()) << c.what;
    }
}
