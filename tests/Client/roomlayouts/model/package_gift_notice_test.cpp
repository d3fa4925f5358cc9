/*
 * Checks the texts BuildPackageGiftNotice makes from one gift record: a room text, a first-person
 * text and, for the viewer's own request, an own text. Parties supplies the record, and the tests
 * vary the sender's visibility, the receiver and the receiver's presence, then compare whole
 * strings. An empty result means there is no notice to show.
 */
#include "package_gift_notice.h"

#include <gtest/gtest.h>

namespace {

// The receiver who is not the viewer has a tag in the name, so the expected texts also prove the
// escaping.
PackageGiftParties Parties(bool hidden, bool toViewer, bool inRoom)
{
    PackageGiftParties p;
    p.senderHidden = hidden;
    p.senderId = 30000001;
    p.senderName = u"小明";
    p.receiverId = toViewer ? 20000001 : 30000002;
    p.receiverName = toViewer ? u"测试员" : u"<b>阿强";
    p.receiverIsViewer = toViewer;
    p.receiverInRoom = inRoom;
    p.count = 3;
    p.unit = u"朵";
    p.propName = u"玫瑰";
    return p;
}

TEST(PackageGiftNotice, RoomAndFirstPersonTextsBySenderAndReceiver)
{
    struct Case {
        bool hidden, toViewer;
        const char16_t* room;
        const char16_t* firstPerson;
    };
    const Case cases[] = {
        {false, true, u"小明(30000001)赠送给您3朵玫瑰", u"小明(30000001)赠送给我3朵玫瑰"},
        {false, false, u"小明(30000001)赠送给&lt;b&gt;阿强3朵玫瑰", u"小明(30000001)赠送给&lt;b&gt;阿强3朵玫瑰"},
        {true, true, u"神秘人赠送给您3朵玫瑰", u"神秘人赠送给我3朵玫瑰"},
        {true, false, u"神秘人赠送给&lt;b&gt;阿强3朵玫瑰", u"神秘人赠送给&lt;b&gt;阿强3朵玫瑰"},
    };
    for (const Case& c : cases) {
        const auto notice = BuildPackageGiftNotice(Parties(c.hidden, c.toViewer, true));
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->roomText, CString(c.room));
        EXPECT_EQ(notice->firstPersonText, CString(c.firstPerson));
        EXPECT_TRUE(notice->ownText.IsEmpty());
    }
}

TEST(PackageGiftNotice, TheOwnRequestAndAReceiverOutsideTheRoom)
{
    PackageGiftParties own = Parties(true, false, false);
    own.ownRequest = true;
    own.unit.Empty(); // a prop the package list does not name
    own.propName.Empty();
    const auto notice = BuildPackageGiftNotice(own);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->ownText, CString(u"您赠送给&lt;b&gt;阿强(30000002)3"));
    // Without ownRequest, a receiver who is neither the viewer nor in the room gives no notice.
    EXPECT_FALSE(BuildPackageGiftNotice(Parties(false, false, false)));
}

} // namespace
