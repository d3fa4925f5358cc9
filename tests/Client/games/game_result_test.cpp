// Game results as the golden-egg movie reports them: reading the pairs, the
// server's token, the age window, the viewer and results taken twice; the
// <invoke> calls the client sends; the activity badge's tip.
#include "activity_text.h"
#include "egg_results.h"
#include "flash_invoke.h"
#include "game_pages.h"
#include "paths.h"
#include "game_result.h"
#include "textconv.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>

namespace {

const std::string kSalt = "Abc123Def456";
const char kDate[] = "2024-05-01 08:30:05";

// Turns a result's date into seconds with the client's own reader, so the age tests below count
// from the same instant the check computes, whatever the machine's time zone.
long long LocalSeconds(const char* date)
{
    long long seconds = 0;
    std::string minutes;
    EXPECT_TRUE(GameResultTime(CString(Utf8ToWide(date)), seconds, minutes));
    return seconds;
}

// Builds a result that passes the check for viewer 77. A test that changes a field afterwards
// keeps the old token, which then no longer matches unless the field is left out of the signature.
GameResult Result(long long userId = 77, long long stageId = 2001, long long num = 3, long long ap = 0)
{
    GameResult r;
    r.userId = userId;
    r.point = 10;
    r.stageId = stageId;
    r.num = num;
    r.stat = 1;
    r.ap = ap;
    r.dt = CString(Utf8ToWide(kDate));
    // The token has to be computed last, since it is taken over the fields set above.
    r.tkn = CString(Utf8ToWide(GameResultToken(r, kSalt)));
    return r;
}

TEST(GameResultTest, PairsAreReadFromTheirFirstOccurrence)
{
    // The blank before 3 and the escaped date are deliberate: "2024%2D05%2D01%2008%3A30%3A05" has
    // to be decoded before it can be read as a time.
    const GameResult r = ParseGameResult(CString(
        u"point=10&stageid=2001&num= 3&userid=77&stat=1&tkn=ABCDEF&dt=2024%2D05%2D01%2008%3A30%3A05&ap=500"));
    EXPECT_EQ(10, r.point);
    EXPECT_EQ(2001, r.stageId);
    EXPECT_EQ(3, r.num); // leading blanks dropped
    EXPECT_EQ(77, r.userId);
    EXPECT_EQ(1, r.stat);
    EXPECT_EQ(u"ABCDEF", r.tkn.str());
    EXPECT_EQ(500, r.ap);
    long long seconds = 0;
    std::string minutes;
    ASSERT_TRUE(GameResultTime(r.dt, seconds, minutes));
    // The minute string is the date's digits down to the minute, without separators or seconds:
    // 08:30:05 gives "...0830".
    EXPECT_EQ("202405010830", minutes);
    EXPECT_EQ(LocalSeconds(kDate), seconds);

    // A key followed at once by "&" takes the whole remainder.
    const GameResult first = ParseGameResult(CString(u"num=&stageid=5&tkn=&dt=x"));
    // The remainder after "num=" is "&stageid=5&tkn=&dt=x", which is no number and so reads as 0.
    // The keys inside it are still found on their own, which is why stageId is 5.
    EXPECT_EQ(0, first.num);
    EXPECT_EQ(5, first.stageId);
    EXPECT_EQ(u"&dt=x", first.tkn.str());
    EXPECT_EQ(u"x", first.dt.str());
    EXPECT_EQ(0, ParseGameResult(CString(u"")).ap);
}

TEST(GameResultTest, TokenCoversEveryValueAndTheMinute)
{
    const GameResult r = Result();
    const std::string token = GameResultToken(r, kSalt);
    // An MD5 digest has 16 bytes, hence 32 hex digits; the loop below pins them to upper case,
    // because the comparison of tokens is case-sensitive.
    ASSERT_EQ(32u, token.size());
    for (char c : token)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << token;
    GameResult otherSecond = r;
    otherSecond.dt = CString(u"2024-05-01 08:30:59");
    EXPECT_EQ(token, GameResultToken(otherSecond, kSalt)); // seconds are not signed
    GameResult more = r;
    more.num = 4;
    EXPECT_NE(token, GameResultToken(more, kSalt));
    EXPECT_NE(token, GameResultToken(r, "Abc123Def457"));
    GameResult unreadable = r;
    // A date that cannot be read has no minute to sign, so the token is empty instead of covering
    // a partial text.
    unreadable.dt = CString(u"yesterday");
    EXPECT_EQ("", GameResultToken(unreadable, kSalt));
}

TEST(GameResultTest, AcceptsOnlyGenuineFreshResultsOfTheViewerOnce)
{
    const long long when = LocalSeconds(kDate);
    // Changes the token's letter case and nothing else, so a refusal of this row can come from the
    // comparison alone.
    auto lower = [](GameResult r) {
        std::u16string t = r.tkn.str();
        for (char16_t& c : t)
            c = static_cast<char16_t>(std::tolower(c));
        r.tkn = CString(t);
        return r;
    };
    // Month 13 makes the date unreadable while the token remains the one for the valid date.
    auto undated = [](GameResult r) {
        r.dt = CString(u"2024-13-01 08:30:05");
        return r;
    };
    struct Case {
        const char* what;
        GameResult result;
        // Seconds from the result's date to the clock's time: positive is old, negative lies in
        // the future. The window is five hours either way, 5 * 3600 = 18000, with both ends
        // included.
        long long age;
        bool accepted;
    } cases[] = {
        {"five hours old to the second", Result(), 18000, true},
        {"a second older", Result(), 18001, false},
        {"from the near future", Result(), -600, true},
        {"five hours ahead", Result(), -18000, true},
        {"further ahead", Result(), -18001, false},
        {"token in lower case", lower(Result()), 0, false},
        {"another user's", Result(78), 0, false},
        {"an unreadable date", undated(Result()), 0, false},
    };
    for (const Case& c : cases) {
        // Each row gets its own check. Several rows hold the very same result, and a shared check
        // would refuse the later ones as already taken.
        GameResultCheck check(kSalt, [&] { return when + c.age; }, [](long long id) { return id == 77; });
        EXPECT_EQ(c.accepted, check.Accept(c.result)) << c.what;
    }

    GameResultCheck check(kSalt, [&] { return when; }, [](long long id) { return id == 77; });
    EXPECT_TRUE(check.Accept(Result()));
    EXPECT_FALSE(check.Accept(Result())) << "a result already taken";
    // The count is 4 instead of 3, so this is a different result with a token of its own, and the
    // memory of the first does not block it.
    EXPECT_TRUE(check.Accept(Result(77, 2001, 4)));

    // Without the deployment's salt a token over an empty one proves nothing.
    GameResult unsalted = Result();
    // The token is recomputed with the empty salt, so it matches what the check would calculate;
    // the refusal must come from the missing salt itself.
    unsalted.tkn = CString(Utf8ToWide(GameResultToken(unsalted, "")));
    GameResultCheck bare("", [&] { return when; }, [](long long id) { return id == 77; });
    EXPECT_FALSE(bare.Accept(unsalted));
}

TEST(FlashInvokeTest, ReadsTheCallAndItsValues)
{
    FlashInvoke call;
    // Entities are decoded within strings, numbers become Int or Double depending on the fraction,
    // and <null/> becomes a default ScriptValue.
    ASSERT_TRUE(ParseFlashInvoke(CString(u"<invoke name=\"showGiftFlash\" returntype=\"xml\"><arguments>"
                                         u"<string>玫瑰 &amp; &lt;b&gt;</string><number>12</number><number>1.5</number>"
                                         u"<true/><false/><null/></arguments></invoke>"),
                                 call));
    EXPECT_EQ(u"showGiftFlash", call.name);
    ASSERT_EQ(6u, call.args.size());
    EXPECT_EQ(web::ScriptValue::String(u"玫瑰 & <b>"), call.args[0]);
    EXPECT_EQ(web::ScriptValue::Int(12), call.args[1]);
    EXPECT_EQ(web::ScriptValue::Double(1.5), call.args[2]);
    EXPECT_EQ(web::ScriptValue::Bool(true), call.args[3]);
    EXPECT_EQ(web::ScriptValue::Bool(false), call.args[4]);
    EXPECT_EQ(web::ScriptValue(), call.args[5]);

    ASSERT_TRUE(ParseFlashInvoke(CString(u"<invoke name=\"getSign\"/>"), call));
    EXPECT_TRUE(call.args.empty());
    for (const char16_t* bad : {u"", u"getSign()", u"<invoke/>", u"<call name=\"f\"/>",
                                u"<invoke name=\"f\"><arguments><object/></arguments></invoke>",
                                u"<invoke name=\"f\"><arguments><number>x</number></arguments></invoke>"})
        EXPECT_FALSE(ParseFlashInvoke(CString(bad), call)) << WideToUtf8(bad);
}

TEST(ActivityTextTest, TipPerLevel)
{
    // Stands in for the prop list: id 1 is the rose, and any other id gives the second name.
    auto name = [](long id) { return CString(id == 1 ? u"玫瑰" : u"香吻"); };
    ActivityProgress p;
    p.topLevel = 3;
    p.thresholds = {10, 20, 30};
    p.propIds = {1, 2};
    p.collected = {{1, 25}};
    // At level 2 the target is the second threshold, 20. The first prop has 25, so its shortfall
    // is held at 0 and not -5; the second has no entry in collected, counts as 0 and lacks 20.
    p.level = 2;
    EXPECT_EQ(u"离下次升级\r\n玫瑰:0\r\n香吻:20", ActivityText(p, name).str());
    // Against the same target of 20, the shortfalls are 20 - 5 = 15 and 20 - 19 = 1.
    p.collected = {{1, 5}, {2, 19}};
    EXPECT_EQ(u"离下次升级\r\n玫瑰:15\r\n香吻:1", ActivityText(p, name).str());
    p.level = 0;
    EXPECT_EQ(u"点击查看互动详情！", ActivityText(p, name).str());
    p.level = 3;
    EXPECT_EQ(u"恭喜主播已经达成活动最高等级，点击查看活动详情!", ActivityText(p, name).str());
    p.level = 1;
    // Reaching the top is not enough for the congratulation: with a single level the general
    // invitation is shown, although level equals topLevel.
    p.topLevel = 1;
    EXPECT_EQ(u"点击查看互动详情！", ActivityText(p, name).str());
}

// The game's server signs with MD5 code of its own: what it sends is what
// the client checks, byte for byte.
TEST(GameServerResult, TheServersSignatureIsTheClientsToken)
{
    // Published MD5 values check the signer before it is compared with the client. The 100-byte
    // input exceeds MD5's 64-byte block, so it covers hashing over more than one block.
    EXPECT_EQ(fake::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(fake::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(fake::Md5Hex(std::string(100, 'a')), "36a92cc94a9e0fa21f625f8bfb007adf");

    const long long now = 1797480000;
    fake::EggResult r;
    r.userId = 1001, r.point = 300, r.stageId = 2053, r.num = 1, r.stat = 1, r.ap = 500;
    // Dated one minute before the fixed clock, well inside the age window.
    r.dt = fake::EggResultDate(now - 60);
    const std::string text = fake::EggResultText(r, "Ostrel7Egg2Q");
    const GameResult parsed = ParseGameResult(CString(Utf8ToWide(text)));
    EXPECT_EQ(parsed.ap, 500);
    EXPECT_EQ(parsed.stageId, 2053);
    GameResultCheck check("Ostrel7Egg2Q", [&] { return now; }, [](long long id) { return id == 1001; });
    EXPECT_TRUE(check.Accept(parsed));
    // This salt differs in its last character alone, which is enough to change the token.
    GameResultCheck otherSalt("Ostrel7Egg2X", [&] { return now; }, [](long long id) { return id == 1001; });
    EXPECT_FALSE(otherSalt.Accept(parsed));
}

// The game site's smashes: each is a fresh result the deployment's salt
// proves, points, a prize, then a big prize, the balance growing.
TEST(GameServerResult, TheSitesSmashesAreSignedForTheUser)
{
    // The salt is read from the sample deployment while the override is in place. It is cleared
    // right afterwards, before the first expectation, so that no later test inherits the path.
    SetAppPathOverride(CString(Utf8ToWide(GAMES_PROGRAM_DIR "/")));
    const std::string salt = GameResultSalt();
    SetAppPathOverride(CString());
    EXPECT_EQ(salt, fake::kSampleEggSalt) << "the sample deployment's Server.ini";
    // The page dates its results itself, so the check has to follow the real clock and not a fixed
    // time.
    GameResultCheck check(salt, [] { return static_cast<long long>(std::time(nullptr)); },
                          [](long long id) { return id == 5150; });
    // Columns are point, stageId, num and ap. The balance runs 1300, stays there for the prize
    // without points, then 1300 + 20000 = 21300. The same request gives a different answer each
    // time, so the rows must keep this order.
    const long long expected[][4] = {{300, 0, 0, 1300}, {0, 2082, 1, 1300}, {20000, 2053, 1, 21300}};
    for (const auto& e : expected) {
        const auto answer = fake::GamePage("/zjd/smash.aspx", "userid=5150");
        ASSERT_TRUE(answer.has_value());
        const GameResult r = ParseGameResult(CString(Utf8ToWide(answer->body)));
        EXPECT_EQ(r.point, e[0]);
        EXPECT_EQ(r.stageId, e[1]);
        EXPECT_EQ(r.num, e[2]);
        EXPECT_EQ(r.ap, e[3]);
        EXPECT_TRUE(check.Accept(r)) << answer->body;
    }
    EXPECT_FALSE(fake::GamePage("/zjd/smash.aspx", "").has_value());
}

} // namespace
