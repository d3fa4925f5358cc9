/*
 * Drives the gift bar's sending functions with a fake room and checks what they ask of it. Fixture
 * joins a GiftBarState ready to send to Bob with a RecordingRoom; a test changes a few fields,
 * makes the call and reads back the texts, questions, dialogs and requests that the room stored.
 * Binary requests are picked apart by offset with At. Refusals matter as much as sends: the tables
 * fix their texts, their order and whether the typed count survives.
 */
#include "gift_choice.h"

#include "cstring_print.h"
#include "format_text.h"
#include "gift_catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// kGuest is refused as a guest and is skipped when a gift goes to everyone; the other two ids
// count as registered users.
constexpr LONG kViewer = 100, kBob = 200, kGuest = 1000000005;

// The room window, recording what the bar asks of it.
class RecordingRoom : public IGiftBarHost {
public:
    std::vector<CString> texts;
    std::vector<std::pair<CString, int>> messages;
    // dialogs is shared by three callbacks: prop ids and firework gift ids go in as they are, horn
    // modes with their sign turned.
    std::vector<LONG> dialogs, removed;
    std::vector<GiftRequestBytes> gifts;
    // Parallel to gifts: the flag at an index belongs to the request at the same index.
    std::vector<int> giftFlags;
    std::vector<std::string> packages;
    std::vector<CString> questions;
    // The reply to both kinds of question; set it to false to see what a refusal leaves behind.
    bool answer = true;
    std::map<LONG, PropInfo> catalogue;
    std::map<LONG, CString> users{{kViewer, u"我"}, {kBob, u"Bob"}, {kGuest, u"游客"}};

    void ShowSystemText(const CString& t) override { texts.push_back(t); }
    void ShowSystemMessage(const CString& t, int kind) override { messages.push_back({t, kind}); }
    void OpenPropDialog(LONG id, LONG) override { dialogs.push_back(id); }
    // A miss returns false and leaves out untouched, which is how a test presents a prop that the
    // catalogue lacks.
    bool GetPropInfo(LONG id, PropInfo& out) override
    {
        const auto it = catalogue.find(id);
        if (it == catalogue.end())
            return false;
        out = it->second;
        return true;
    }
    bool GetRoomUser(LONG id, CString& name) override
    {
        const auto it = users.find(id);
        if (it == users.end())
            return false;
        name = it->second;
        return true;
    }
    std::vector<LONG> GetRoomUserIds() override
    {
        std::vector<LONG> ids;
        for (const auto& [id, name] : users)
            ids.push_back(id);
        return ids;
    }
    // Only records the call; users stays as it was.
    void RemoveReceiver(LONG id) override { removed.push_back(id); }
    bool AskEveryone(const CString& q) override { questions.push_back(q); return answer; }
    bool AskMoneyNotice(const CString&, const CString& who, const CString& what) override
    {
        // The first text is dropped and the other two are joined with a space, so that one string
        // can be compared.
        questions.push_back(who + u" " + what);
        return answer;
    }
    void SendGift(const GiftRequestBytes& r, int flag) override { gifts.push_back(r); giftFlags.push_back(flag); }
    void SendPackageRequest(const std::string& json, LONG) override { packages.push_back(json); }
    void OpenPackageHorn(int mode) override { dialogs.push_back(-mode); }
    void OpenPackageFireworks(LONG giftId, LONG) override { dialogs.push_back(giftId); }
    // A fixed clock equal to the fixture's weekStamp, so the tally stays in its week until a test
    // moves the stamp back.
    long long Now() override { return 1700000000; }
    void OnTallyReset() override { ++tallyResets; }
    int tallyResets = 0;
};

PropInfo Priced(LONG id, LONG price)
{
    PropInfo p{};
    p.ID = id;
    p.PRICEDOT = price;
    // Name and unit are filled in because the questions quote them.
    CopyPropText(p.Name, std::size(p.Name), u"玫瑰");
    CopyPropText(p.UNIT, std::size(p.UNIT), u"朵");
    return p;
}

// Copies the bytes out because a field may sit at an unaligned offset, such as the LONG at 50.
// Nothing checks the range: offset plus the size of T must lie within the request.
template <typename T>
T At(const GiftRequestBytes& r, size_t offset)
{
    T v;
    std::memcpy(&v, r.data() + offset, sizeof v);
    return v;
}

// tally.records points at the records member of this same object, so a copied Fixture would still
// use the vector of the first one; build each in place.
struct Fixture {
    RecordingRoom room;
    std::vector<UserDatRecord> records;
    GiftBarState bar;
    Fixture()
    {
        bar.viewerId = kViewer;
        bar.viewerName = u"我";
        bar.money = 5000;
        bar.receiverText = u"Bob";
        bar.receiverId = kBob;
        bar.tally.records = &records;
        bar.tally.weekStamp = 1700000000;
        room.catalogue[1002] = Priced(1002, 10);
    }
};

TEST(GiftChoice, RefusalsAndTheirTexts)
{
    struct Case {
        const char* what;
        LONG viewer, receiver;
        const char16_t *receiverText, *count;
        LONG prop;
        const char16_t* text; // system text, or nullptr
        // False means that the typed count was replaced by 1.
        bool countKept;
    };
    // 99999 at a price of 50000 makes 4,999,950,000, beyond a 32-bit LONG, and must still be seen
    // as too much. The refusals over receiver choice, count and total keep the typed count. A
    // receiver who has left (300 is not in users) or an unknown prop puts it back to 1, the
    // unknown prop without any text.
    const Case cases[] = {
        {"no receiver", kViewer, 0, u"", u"5", 1002, u"请选择一个赠与对象后,才能赠送道具!", true},
        {"zero count", kViewer, kBob, u"Bob", u"0", 1002, u"您选择赠送道具的数目不对，请重新选择数目!", true},
        {"negative count", kViewer, kBob, u"Bob", u"-3", 1002, u"您选择赠送道具的数目不对，请重新选择数目!", true},
        {"not a number", kViewer, kBob, u"Bob", u"abc", 1002, u"您选择赠送道具的数目不对，请重新选择数目!", true},
        {"too dear", kViewer, kBob, u"Bob", u"99999", 5000, u"道具总价值超标", true},
        {"message prop to everyone", kViewer, kEveryone, u"所有人", u"5", 2109, u"请选择一个赠与对象后,才能赠送道具!", true},
        {"receiver gone", kViewer, 300, u"Carol", u"5", 1002, u"您要赠送道具的用户已经退出房间了!", false},
        {"prop not in the catalogue", kViewer, kBob, u"Bob", u"5", 4444, nullptr, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.room.catalogue[5000] = Priced(5000, 50000);
        f.bar.viewerId = c.viewer;
        f.bar.receiverId = c.receiver;
        f.bar.receiverText = c.receiverText;
        f.bar.countText = c.count;
        OnPropChosen(f.bar, f.room, c.prop);
        EXPECT_TRUE(f.room.gifts.empty()) << c.what;
        if (c.text) {
            ASSERT_EQ(f.room.texts.size(), 1u) << c.what;
            EXPECT_EQ(f.room.texts[0], c.text) << c.what;
        } else {
            EXPECT_TRUE(f.room.texts.empty()) << c.what;
        }
        EXPECT_EQ(f.bar.countText, c.countKept ? CString(c.count) : CString(u"1")) << c.what;
    }
}

TEST(GiftChoice, ALeftReceiverIsTakenOutOfTheBox)
{
    Fixture f;
    f.bar.receiverId = 300;
    OnPropChosen(f.bar, f.room, 1002);
    EXPECT_EQ(f.room.removed, std::vector<LONG>{300});
    // Id 0 with an empty text is the same state as having chosen nobody, so another ordinary gift
    // is refused until a receiver is picked.
    EXPECT_EQ(f.bar.receiverId, 0);
    EXPECT_TRUE(f.bar.receiverText.IsEmpty());
}

TEST(GiftChoice, GuestsAndSpecialProps)
{
    Fixture guest;
    guest.bar.viewerId = kGuest;
    OnPropChosen(guest.bar, guest.room, 1002);
    ASSERT_EQ(guest.room.messages.size(), 1u);
    EXPECT_EQ(guest.room.messages[0].first, u"该功能只对注册用户开放，请登录或注册");
    EXPECT_EQ(guest.room.messages[0].second, 10);

    // The fixture's catalogue holds only 1002, so these ids open their dialogs without being found
    // there.
    for (LONG special : {2082, 2099, 2067, 5046, 2108, 2110, 2109}) {
        Fixture f;
        OnPropChosen(f.bar, f.room, special);
        EXPECT_EQ(f.room.dialogs, std::vector<LONG>{special});
        EXPECT_TRUE(f.room.gifts.empty());
    }
    // Dialogs of the first group open without a receiver; the message prop does not.
    Fixture none;
    none.bar.receiverId = 0;
    none.bar.receiverText = u"";
    OnPropChosen(none.bar, none.room, 2082);
    OnPropChosen(none.bar, none.room, 2109);
    EXPECT_EQ(none.room.dialogs, std::vector<LONG>{2082});
}

TEST(GiftChoice, OneReceiverGetsTheExactRequest)
{
    Fixture f;
    f.bar.countText = u"50";
    // The third value, 77, is what the tally holds for this prop and receiver; it reappears at
    // offset 24 of the request.
    f.records.push_back({1002, kBob, 77, 3});
    OnPropChosen(f.bar, f.room, 1002);
    ASSERT_EQ(f.room.gifts.size(), 1u);
    const GiftRequestBytes& r = f.room.gifts[0];
    EXPECT_EQ(f.room.giftFlags[0], 0);
    // The head takes 44 bytes and the names follow. Each name is a 4-byte length, counted in
    // bytes, and then its UTF-16 characters without a terminator: 我 takes 4 + 2 and Bob 4 + 6, 16
    // in all. The second length therefore sits at 44 + 4 + 2 = 50 and its text at 54.
    EXPECT_EQ(At<WORD>(r, 0), 44);
    EXPECT_EQ(At<WORD>(r, 2), 4 + 2 + 4 + 6); // "我" and "Bob"
    EXPECT_EQ(At<LONG>(r, 4), kViewer);
    EXPECT_EQ(At<LONG>(r, 8), kBob);
    EXPECT_EQ(At<LONG>(r, 12), 1002);
    EXPECT_EQ(At<LONG>(r, 16), 50);
    // The money as it stood before the gift; the cost of 50 x 10 is not taken off.
    EXPECT_EQ(At<LONG>(r, 20), 5000);
    EXPECT_EQ(At<LONG>(r, 24), 77);
    EXPECT_EQ(At<LONG>(r, 44), 2);
    EXPECT_EQ(At<char16_t>(r, 48), u'我');
    EXPECT_EQ(At<LONG>(r, 50), 6);
    EXPECT_EQ(At<char16_t>(r, 54), u'B');
    EXPECT_EQ(f.bar.countText, u"1");
    EXPECT_EQ(f.room.tallyResets, 0);

    // A tally from an ended week is started afresh: the value sent is 0.
    f.bar.tally.weekStamp = 1700000000 - 8 * 24 * 3600;
    // Eight days back lies in an earlier week whatever the weekday, so this call empties the
    // records and reports the reset once.
    OnPropChosen(f.bar, f.room, 1002);
    ASSERT_EQ(f.room.gifts.size(), 2u);
    EXPECT_EQ(At<LONG>(f.room.gifts[1], 24), 0);
    EXPECT_EQ(f.room.tallyResets, 1);
    EXPECT_TRUE(f.records.empty());
    // Emptied so that the size checked below covers only the send with the locked count.
    f.room.gifts.clear();

    // A locked count survives a send that would otherwise put it back to 1.
    f.bar.countLocked = true;
    f.bar.countText = u"9";
    OnPropChosen(f.bar, f.room, 1002);
    EXPECT_EQ(f.bar.countText, u"9");
    EXPECT_EQ(f.room.gifts.size(), 1u);
}

TEST(GiftChoice, EveryoneMeansTheRoomWithoutViewerAndGuests)
{
    Fixture f;
    f.bar.receiverId = kEveryone;
    f.bar.receiverText = u"所有人";
    f.room.answer = false;
    OnPropChosen(f.bar, f.room, 1002);
    EXPECT_TRUE(f.room.gifts.empty());
    ASSERT_EQ(f.room.questions.size(), 1u);
    EXPECT_EQ(f.room.questions[0], u"您要发送\"玫瑰\"给房间里面的所有用户?");
    f.room.answer = true;
    // The room holds the viewer, Bob and a guest. Leaving out the first and the last makes one
    // request, addressed to Bob's own id and not to kEveryone.
    OnPropChosen(f.bar, f.room, 1002);
    ASSERT_EQ(f.room.gifts.size(), 1u);
    EXPECT_EQ(At<LONG>(f.room.gifts[0], 8), kBob);
}

TEST(GiftChoice, MoneyNoticeAsksFromTheThresholdOnWithoutOverflow)
{
    struct Case {
        LONG price, count;
        bool asks;
    };
    // The threshold itself counts: 100000 x 10 = 1,000,000 asks, 900,000 does not. 50000 x 50000 =
    // 2,500,000,000 would wrap to a negative number in 32 bits and skip the question, so the
    // product needs a wider type.
    const Case cases[] = {{100000, 10, true}, {100000, 9, false}, {50000, 50000, true}};
    for (const Case& c : cases) {
        Fixture f;
        f.room.catalogue[1002] = Priced(1002, c.price);
        f.bar.moneyNoticeOn = true;
        f.bar.moneyNoticeNum = 1000000;
        f.bar.countText = FormatText(u"%d", static_cast<int>(c.count));
        // Declining makes both outcomes visible: a question stops the gift, while no question lets
        // one through.
        f.room.answer = false;
        OnPropChosen(f.bar, f.room, 1002);
        EXPECT_EQ(f.room.questions.size(), c.asks ? 1u : 0u) << c.price << " x " << c.count;
        EXPECT_EQ(f.room.gifts.size(), c.asks ? 0u : 1u) << c.price << " x " << c.count;
    }
    Fixture f;
    f.bar.moneyNoticeOn = true;
    f.bar.moneyNoticeNum = 10;
    f.bar.countText = u"3";
    f.room.answer = false;
    OnPropChosen(f.bar, f.room, 1002);
    // 3 x 10 = 30 passes the threshold of 10. The receiver is shown as name and id, the gift as
    // count, unit and name.
    EXPECT_EQ(f.room.questions.at(0), u"Bob(200) 3朵玫瑰");
    EXPECT_EQ(f.bar.countText, u"3"); // a declined question keeps the count
}

TEST(SpreadingGift, GoesOnceAndOnlyWhilePending)
{
    Fixture f;
    SpreadingGift gift;
    // A default SpreadingGift is not pending, so nothing goes out.
    EXPECT_FALSE(SendSpreadingGift(f.bar, f.room, gift, u"ok"));
    gift = {true, u"祝福", 10001, 2099, 3};
    EXPECT_TRUE(SendSpreadingGift(f.bar, f.room, gift, u"ok"));
    // The first send used up the pending state, so the same object now yields false and no second
    // request.
    EXPECT_FALSE(SendSpreadingGift(f.bar, f.room, gift, u"ok"));
    ASSERT_EQ(f.room.gifts.size(), 1u);
    const GiftRequestBytes& r = f.room.gifts[0];
    EXPECT_EQ(f.room.giftFlags[0], 1);
    EXPECT_EQ(At<LONG>(r, 8), 10001);
    EXPECT_EQ(At<LONG>(r, 12), 2099);
    EXPECT_EQ(At<LONG>(r, 16), 1);
    EXPECT_EQ(At<WORD>(r, 32), 3);
    EXPECT_EQ(At<BYTE>(r, 34), 1);
    // Three names this time: one character for the viewer and two each for 祝福 and ok, so 6 + 8 + 8
    // = 22 bytes.
    EXPECT_EQ(At<WORD>(r, 2), (4 + 2) + (4 + 4) + (4 + 4));
}

TEST(GiftRequest, NamesThatPassTheBufferAreCut)
{
    GiftRequestFields fields;
    fields.names = {CString(std::u16string(600, u'a')), CString(std::u16string(600, u'b')), u"c"};
    const GiftRequestBytes r = BuildGiftRequest(fields);
    // The names share 1024 - 44 = 980 bytes. The first needs 1200, so it is cut to 976 (488
    // characters) after its 4-byte length, and the other two no longer fit. In the second call ab
    // uses 4 + 4, which leaves 968 for the text of the next name; the length of that one is at 44
    // + 8 = 52.
    EXPECT_EQ(At<LONG>(r, 44), 1024 - 44 - 4);
    EXPECT_EQ(At<WORD>(r, 2), kGiftRequestBuffer - kGiftRequestHead);
    fields.names = {u"ab", CString(std::u16string(600, u'b'))};
    EXPECT_EQ(At<LONG>(BuildGiftRequest(fields), 44 + 4 + 4), 1024 - 44 - 4 - 4 - 4);
}

TEST(PackageRequest, JsonBytes)
{
    PackageRequest r{kViewer, kEveryone, 3001, 2, 1, 10001, u"我\"", u"所有人"};
    // The match is on bytes, so key order, indent and line breaks all count. The quote in the
    // source name is escaped and both names come out as UTF-8. sendflag has no counterpart among
    // the values given above.
    EXPECT_EQ(PackageRequestJson(r),
              "{\n"
              "    \"userid\": 100,\n"
              "    \"dstuserid\": -1,\n"
              "    \"packageid\": 3001,\n"
              "    \"packagenum\": 2,\n"
              "    \"parterid\": 1,\n"
              "    \"roomid\": 10001,\n"
              "    \"sendflag\": 1,\n"
              "    \"srcname\": \"\xe6\x88\x91\\\"\",\n"
              "    \"dstname\": \"\xe6\x89\x80\xe6\x9c\x89\xe4\xba\xba\"\n"
              "}");
}

TEST(PackageRequest, SendPathByType)
{
    struct Case {
        const char* what;
        int type;
        LONG giftId;
        bool newLook;
        LONG receiver;
        std::vector<LONG> dialogs;
        size_t requests;
        const char16_t* text;
    };
    // Types 5 and 12 open the horn in modes 1 and 2, recorded as -1 and -2. Type 13 opens the
    // fireworks for 2067 and does nothing at all for 1234. Type 1 sends a request, and only the
    // new look refuses one addressed to the viewer.
    const Case cases[] = {
        {"horn", 5, 0, false, kBob, {-1}, 0, nullptr},
        {"fly screen", 12, 0, false, kBob, {-2}, 0, nullptr},
        {"fireworks", 13, 2067, false, kBob, {2067}, 0, nullptr},
        {"type 13, other gift", 13, 1234, false, kBob, {}, 0, nullptr},
        {"plain", 1, 0, false, kBob, {}, 1, nullptr},
        {"to oneself, classic", 1, 0, false, kViewer, {}, 1, nullptr},
        {"to oneself, new look", 1, 0, true, kViewer, {}, 0, u"包裹道具不能赠送给自己!"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.bar.newLook = c.newLook;
        f.bar.receiverId = c.receiver;
        OnPropChosen(f.bar, f.room, 0); // nothing happens for prop 0
        SendPackageProp(f.bar, f.room, 3001, c.type, c.giftId);
        EXPECT_EQ(f.room.dialogs, c.dialogs) << c.what;
        EXPECT_EQ(f.room.packages.size(), c.requests) << c.what;
        EXPECT_EQ(f.room.texts.empty(), c.text == nullptr) << c.what;
        if (c.text && !f.room.texts.empty()) {
            EXPECT_EQ(f.room.texts[0], c.text);
        }
    }
    Fixture empty;
    // receiverId is still Bob's, so the empty text alone is enough for the refusal.
    empty.bar.receiverText = u"";
    SendPackageProp(empty.bar, empty.room, 3001, 1, 0);
    EXPECT_EQ(empty.room.texts.at(0), u"请选择一个要赠送的对象!");
}

} // namespace

TEST(QuickGift, RefusalsComeInOrderAndASeatedUserGetsTheRequest)
{
    const PropInfo rose = Priced(1002, 10);
    struct Case {
        const char* name;
        LONG viewer;
        const char16_t* count;
        const PropInfo* chosen;
        LONG seatUser;
        const char16_t* text; // null: sent, or nothing when the user is unknown
        int kind;             // of a system message, 0 for a system text
    };
    // Some rows break several rules at once to fix the order of the checks: guest before count,
    // count before prop, prop before seat. The last row ends without a word, although nothing is
    // sent.
    const Case cases[] = {
        {"a guest", kGuest, u"1", &rose, kBob, u"该功能只对注册用户开放，请登录或注册", 10},
        {"a guest with a bad count", kGuest, u"x", &rose, kBob, u"该功能只对注册用户开放，请登录或注册", 10},
        {"a bad count before the prop", kViewer, u"0", nullptr, 0, u"您选择赠送道具的数目不对，请重新选择数目!", 0},
        {"no prop", kViewer, u"11", nullptr, 0, u"请选择一个道具!", 0},
        {"nobody on the seat", kViewer, u"11", &rose, 0, u"对不起，没有用户在麦上!", 0},
        {"a seat user the room does not know", kViewer, u"11", &rose, 424242, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.bar.viewerId = c.viewer;
        f.bar.countText = c.count;
        SendQuickGift(f.bar, f.room, c.chosen, c.seatUser);
        EXPECT_TRUE(f.room.gifts.empty());
        if (!c.text) {
            EXPECT_TRUE(f.room.texts.empty() && f.room.messages.empty());
        } else if (c.kind) {
            ASSERT_EQ(f.room.messages.size(), 1u);
            EXPECT_EQ(f.room.messages[0], (std::pair<CString, int>{c.text, c.kind}));
        } else {
            EXPECT_EQ(f.room.texts, std::vector<CString>{c.text});
        }
    }
    Fixture f;
    f.bar.countText = u"99";
    f.records.push_back({1002, kBob, 5, 0});
    SendQuickGift(f.bar, f.room, &rose, kBob);
    ASSERT_EQ(f.room.gifts.size(), 1u);
    EXPECT_EQ(At<LONG>(f.room.gifts[0], 8), kBob);
    EXPECT_EQ(At<LONG>(f.room.gifts[0], 16), 99);
    EXPECT_EQ(At<LONG>(f.room.gifts[0], 24), 5) << "the tally's sent value for the seat user";
    EXPECT_EQ(f.room.giftFlags[0], 0);
    EXPECT_TRUE(f.room.questions.empty()) << "no money question";
}
