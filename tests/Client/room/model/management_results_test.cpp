/*
 * Feeds the handlers of management results with payloads built byte by byte and checks what they
 * do to a RecordingRoom: the lines they show and the calls they make, in order. The builders put
 * each field at its fixed offset and leave the rest zero. In the tables each case gets a fresh
 * room, because lines and calls pile up in it. Many outcomes depend on whether the viewer is the
 * actor, the target or neither, and on whether the actor is still among the room's users.
 */
#include "management_results.h"
#include "recording_room.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr LONG kMe = static_cast<LONG>(kViewerId);
// kAbsent is deliberately not added by Room, so looking it up finds no user and no name.
constexpr LONG kXiaoming = 30000001, kHong = 30000002, kAbsent = 30000099;

struct Bytes {
    std::vector<BYTE> data;
    // The vector starts out zeroed, so a field that no one puts reads as 0.
    explicit Bytes(size_t size) : data(size) {}
    // T decides how many bytes are written, so callers spell it out: a plain literal would be an
    // int and overwrite the short behind it. The offset is not checked; offset plus size has to
    // stay within the size given to the constructor.
    template <typename T>
    Bytes& Put(size_t offset, T value)
    {
        std::memcpy(data.data() + offset, &value, sizeof value);
        return *this;
    }
};

// Serves manager and blacklist results alike, as both handlers read the same offsets. The four
// bytes at 0 and the four at 12 are not filled in.
Bytes ManagerRecord(short operation, bool done, LONG target, LONG actor, LONG code = 0)
{
    Bytes b(24);
    b.Put<short>(4, operation).Put<short>(6, done ? 1 : 0).Put<LONG>(8, target).Put<LONG>(16, actor).Put<LONG>(20, code);
    return b;
}

// This layout has no flag for success: a code of 0 means done. It adds the kind of role, which
// manager results express through the operation number instead.
Bytes TempRecord(short operation, short code, short kind, LONG actor, LONG target)
{
    Bytes b(16);
    b.Put<short>(2, operation).Put<short>(4, code).Put<short>(6, kind).Put<LONG>(8, actor).Put<LONG>(12, target);
    return b;
}

RecordingRoom Room()
{
    RecordingRoom room;
    room.AddUser("", kXiaoming, u"小明");
    // The markup in this name shows whether a handler escapes names: it has to appear as &lt;b&gt;
    // in the lines.
    room.AddUser("", kHong, u"<b>红</b>");
    room.AddUser("", kMe, u"tester");
    return room;
}

using Lines = std::vector<std::u16string>;

TEST(ManagementResults, ManagerAndDeputyResults)
{
    struct Case {
        const char* name;
        short operation;
        bool done;
        LONG target, actor, code;
        Lines lines;
        // Kept apart from the lines because the two are independent: a change made by an absent
        // actor can be silent for a third user and still has to reach the role.
        bool roleChange;
    };
    // The viewer as actor gets a plain result, the viewer as target a line starting with 您被, and
    // anyone else a line naming both users. An absent actor costs the viewer's line just the name,
    // but a third user's line is dropped as a whole. Failures are shown to the actor alone, and
    // kResultNotIn gives a line when removing but none when adding.
    const Case cases[] = {
        {"own add", 1, true, kXiaoming, kMe, 0, {u"添加管理员成功"}, true},
        {"own remove", 2, true, kXiaoming, kMe, 0, {u"删除管理员成功"}, true},
        {"own deputy", 3, true, kXiaoming, kMe, 0, {u"添加副房主成功"}, true},
        {"own deputy removed", 4, true, kXiaoming, kMe, 0, {u"删除副房主成功"}, true},
        {"no right", 3, false, kXiaoming, kMe, kResultNoRight, {u"删除管理员失败, 您不是管理员身份"}, false},
        {"not a manager", 2, false, kXiaoming, kMe, kResultNotIn, {u"删除管理员失败,删除对象不是管理员身份"}, false},
        {"not in, on add: silent", 1, false, kXiaoming, kMe, kResultNotIn, {}, false},
        {"full", 1, false, kXiaoming, kMe, kResultListFull, {u"添加管理员失败,管理员数目已经超过上限"}, false},
        {"already", 1, false, kXiaoming, kMe, kResultAlreadyIn, {u"添加管理员失败,被添加者已经是管理员了"}, false},
        {"other code", 1, false, kXiaoming, kMe, 5, {}, false},
        {"the viewer promoted", 1, true, kMe, kXiaoming, 0, {u"您被小明(30000001)添加成管理员"}, true},
        {"the viewer promoted by an absent actor", 1, true, kMe, kAbsent, 0, {u"您被添加成管理员"}, true},
        {"the viewer demoted by an absent actor", 2, true, kMe, kAbsent, 0, {u"您被取消了管理员权限"}, true},
        {"the viewer made deputy", 3, true, kMe, kXiaoming, 0, {u"您被小明(30000001)添加成副房主"}, true},
        {"deputy by an absent actor", 3, true, kMe, kAbsent, 0, {u"您被添加成副房主"}, true},
        {"the viewer's deputy rank taken", 4, true, kMe, kAbsent, 0, {u"您被取消了副房主权限"}, true},
        {"a third user, name escaped", 1, true, kHong, kXiaoming, 0,
         {u"&lt;b&gt;红&lt;/b&gt;(30000002)被小明(30000001)添加成管理员"}, true},
        {"a third user demoted", 4, true, kXiaoming, kHong, 0,
         {u"小明(30000001)被&lt;b&gt;红&lt;/b&gt;(30000002)取消了副房主权限"}, true},
        {"a third user by an absent actor: silent", 1, true, kXiaoming, kAbsent, 0, {}, true},
        {"others' failures are silent", 1, false, kXiaoming, kHong, kResultListFull, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingRoom room = Room();
        const Bytes b = ManagerRecord(c.operation, c.done, c.target, c.actor, c.code);
        OnManagerResult(b.data.data(), b.data.size(), room);
        EXPECT_EQ(room.lines, c.lines);
        // The role call passes the operation on unchanged, so a deputy added with operation 3
        // gives "role", the target's id and 3.
        const std::vector<std::string> role =
            c.roleChange ? std::vector<std::string>{"role " + std::to_string(c.target) + " " + std::to_string(c.operation)}
                         : std::vector<std::string>{};
        EXPECT_EQ(room.calls, role);
    }
}

TEST(ManagementResults, BlacklistResultsOnlyForTheViewer)
{
    struct Case {
        short operation;
        bool done;
        LONG actor, code;
        Lines lines;
    };
    // A successful removal shows nothing, unlike a successful addition, and a result that belongs
    // to another actor is dropped.
    const Case cases[] = {
        {1, true, kMe, 0, {u"添加黑名单成功"}},
        {2, true, kMe, 0, {}},
        {1, false, kMe, kResultNoRight, {u"删除黑名单失败, 您不是管理员身份"}},
        {2, false, kMe, kResultNotIn, {u"删除黑名单失败,删除对象不在黑名单中"}},
        {1, false, kMe, kResultListFull, {u"添加黑名单失败,黑名单数目已经超过上限"}},
        {1, false, kMe, kResultAlreadyIn, {u"添加黑名失败,被添加者已经在黑名单中了"}},
        {1, true, kXiaoming, 0, {}},
    };
    for (const Case& c : cases) {
        RecordingRoom room = Room();
        const Bytes b = ManagerRecord(c.operation, c.done, kHong, c.actor, c.code);
        OnBlacklistResult(b.data.data(), b.data.size(), room);
        // These cases have no name, so the message carries operation and code to tell which one
        // failed.
        EXPECT_EQ(room.lines, c.lines) << c.operation << " " << c.code;
        // Even a successful blacklist change touches no role, in contrast to the manager results
        // built from the same record.
        EXPECT_TRUE(room.calls.empty());
    }
}

TEST(ManagementResults, TemporaryManagerResults)
{
    struct Case {
        const char* name;
        short operation, code, kind;
        LONG actor, target;
        Lines lines;
        int change; // 0: none
    };
    // Kind and operation together give the role change, in the numbering of the manager
    // operations: kind 1 gives 1 to add and 2 to remove, and removing kind 2 gives 4. Kind 0, the
    // temporary manager, gives 5 and 6. Kind 3 has no role word and no number, so its line ends
    // after 添加成 and no role call follows.
    const Case cases[] = {
        {"own add", 0, 0, 0, kMe, kXiaoming, {u"添加临时管理员成功"}, 5},
        {"own remove", 1, 0, 0, kMe, kXiaoming, {u"删除临时管理员成功"}, 6},
        {"no right", 0, kResultNoRight, 0, kMe, kXiaoming, {u"删除临时管理员失败, 您不是管理员身份"}, 0},
        {"not one", 1, kResultNotIn, 0, kMe, kXiaoming, {u"删除临时管理员失败,删除对象不是管理员身份"}, 0},
        {"full", 0, kResultListFull, 0, kMe, kXiaoming, {u"添加临时管理员失败,管理员数目已经超过上限"}, 0},
        {"already", 0, kResultAlreadyIn, 0, kMe, kXiaoming, {u"添加临时管理员失败,被添加者已经是管理员了"}, 0},
        {"the viewer added as manager", 0, 0, 1, kXiaoming, kMe, {u"您被小明(30000001)添加成管理员"}, 1},
        {"the viewer's deputy rank taken", 1, 0, 2, kXiaoming, kMe, {u"您被小明(30000001)取消了副房主权限"}, 4},
        {"absent actor, removal", 1, 0, 0, kAbsent, kMe, {u"您被取消了临时管理员权限"}, 6},
        {"absent actor, addition", 0, 0, 0, kAbsent, kMe, {u"您被添加成临时管理员"}, 5},
        {"a third user", 0, 0, 0, kXiaoming, kHong, {u"&lt;b&gt;红&lt;/b&gt;(30000002)被小明(30000001)添加成临时管理员"}, 5},
        {"a third user removed", 1, 0, 1, kHong, kXiaoming,
         {u"小明(30000001)被&lt;b&gt;红&lt;/b&gt;(30000002)取消了管理员权限"}, 2},
        {"role kind 3: empty role word, no change", 0, 0, 3, kXiaoming, kHong,
         {u"&lt;b&gt;红&lt;/b&gt;(30000002)被小明(30000001)添加成"}, 0},
        {"third user without the actor: silent", 0, 0, 0, kAbsent, kHong, {}, 5},
        {"others' failures are silent", 0, kResultListFull, 0, kXiaoming, kHong, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingRoom room = Room();
        const Bytes b = TempRecord(c.operation, c.code, c.kind, c.actor, c.target);
        OnTempManagerResult(b.data.data(), b.data.size(), room);
        EXPECT_EQ(room.lines, c.lines);
        // 0 can stand for no call because no role change has that number.
        const std::vector<std::string> change =
            c.change ? std::vector<std::string>{"role " + std::to_string(c.target) + " " + std::to_string(c.change)}
                     : std::vector<std::string>{};
        EXPECT_EQ(room.calls, change);
    }
}

TEST(ManagementResults, InvisibleStateChanges)
{
    const std::string me = std::to_string(kMe), x = std::to_string(kXiaoming);
    struct Case {
        const char* name;
        const char* viewerRanks;
        DWORD viewerMicState;
        DWORD extraFlags;
        const char* userRanks; // of 小明
        LONG user;
        BYTE state, ignoreSelf;
        LONG roomId;
        std::vector<std::string> calls;
    };
    // What happens to a user who hides depends on whether this viewer may still see them: if so
    // the entry is marked, if not the user leaves the lists. Showing again mirrors this with
    // unmark or entered, and the two numbers of the flags call swap places. An absent user has no
    // entry to mark or remove, but microphone, flags and online state are still updated. For the
    // viewer, the own state is switched first and only when it really changes, and a seat held is
    // given up before the entry is marked.
    const Case cases[] = {
        {"another room", "", 0, 0, "", kXiaoming, 1, 0, 10002, {}},
        {"a VIP turns invisible: marked", "sys", 0, 0, "vip5", kXiaoming, 1, 0, 10001,
         {"clear mic " + x, "flags " + x + " 0 128", "mark " + x, "online state"}},
        {"a system manager turns invisible: leaves the lists", "", 0, 0, "sys", kXiaoming, 1, 0, 10001,
         {"clear mic " + x, "flags " + x + " 0 128", "left " + x, "online state"}},
        {"a patrol manager, seen by a system manager", "sys", 0, 0, "patrol", kXiaoming, 1, 0, 10001,
         {"clear mic " + x, "flags " + x + " 0 128", "mark " + x, "online state"}},
        {"a VIP7, hidden from a plain viewer", "", 0, 0, "vip7", kXiaoming, 1, 0, 10001,
         {"clear mic " + x, "flags " + x + " 0 128", "left " + x, "online state"}},
        {"a VIP7, seen by a golden-egg holder", "", 0, 0x400, "vip7", kXiaoming, 1, 0, 10001,
         {"clear mic " + x, "flags " + x + " 0 128", "mark " + x, "online state"}},
        {"a hidden user shows again: re-enters", "", 0, 0, "vip6", kXiaoming, 0, 0, 10001,
         {"flags " + x + " 128 0", "entered " + x, "online state"}},
        {"a seen user shows again", "patrol", 0, 0, "vip6", kXiaoming, 0, 0, 10001,
         {"flags " + x + " 128 0", "unmark " + x, "unqueue " + x, "online state"}},
        {"an absent user", "", 0, 0, "", kAbsent, 1, 0, 10001,
         {"clear mic " + std::to_string(kAbsent), "flags " + std::to_string(kAbsent) + " 0 128", "online state"}},
        {"the viewer hides on a mic", "sys", 0x2, 0, "", kMe, 1, 0, 10001,
         {"viewer invisible", "flags " + me + " 0 128", "mic " + me + " 3 0 " + me, "mark " + me, "unqueue " + me,
          "online state"}},
        {"the viewer already invisible", "sys invisible", 0, 0, "", kMe, 1, 0, 10001,
         {"flags " + me + " 0 128", "mark " + me, "unqueue " + me, "online state"}},
        {"the viewer shows again", "sys invisible", 0, 0, "", kMe, 0, 0, 10001,
         {"viewer visible", "flags " + me + " 128 0", "unmark " + me, "online state"}},
        {"a record about the viewer marked to ignore", "sys", 0, 0, "", kMe, 1, 1, 10001, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingRoom room = Room();
        room.viewer = Viewer(c.viewerRanks);
        // Has to follow the assignment above, which replaces the whole viewer and with it the mic
        // state.
        room.viewer.micState = c.viewerMicState;
        room.extraFlags = c.extraFlags;
        // Room added this user without ranks; the role word set here decides whether the viewer
        // may see the user once hidden.
        room.users[kXiaoming].roleWord = Role(c.userRanks);
        Bytes b(12);
        // Room and user take the first eight bytes, the two states one byte each at 8 and 9. A
        // room other than 10001 or a set byte 9 about the viewer ends the handling before any
        // call.
        b.Put<LONG>(0, c.roomId).Put<LONG>(4, c.user).Put<BYTE>(8, c.state).Put<BYTE>(9, c.ignoreSelf);
        OnInvisibleResult(b.data.data(), b.data.size(), room);
        EXPECT_EQ(room.calls, c.calls);
    }
}

TEST(ManagementResults, PointsAndHornPayments)
{
    auto points = [](LONG source, LONG destination, LONG code) {
        Bytes b(28);
        // The second balance lies before the first: the 70 at offset 16 ends up in the "second"
        // call and the 900 at 20 in the "first" one.
        b.Put<LONG>(4, source).Put<LONG>(8, destination).Put<LONG>(16, 70).Put<LONG>(20, 900).Put<LONG>(24, code);
        return b;
    };
    struct Case {
        Bytes record;
        Lines lines;
        std::vector<std::string> calls;
    };
    // Balances are taken over when the viewer is source and destination and the code is 0. In the
    // other cases a line explains the failure and no balance is touched.
    const Case cases[] = {
        {points(kMe, kMe, 0), {}, {"first 900", "balance changed", "second 70", "stage bar 900 70"}},
        {points(kMe, kXiaoming, 0), {u"不能把其他人的积分转化给自己"}, {}},
        {points(kMe, kMe, kResultNotIn), {u"对不起，您的积分不足"}, {}},
        {points(kMe, kMe, 1), {u"系统正忙，请稍后再试"}, {}},
    };
    for (const Case& c : cases) {
        RecordingRoom room = Room();
        OnPointsResult(c.record.data.data(), c.record.data.size(), room);
        EXPECT_EQ(room.lines, c.lines);
        EXPECT_EQ(room.calls, c.calls);
    }

    auto horn = [](LONG kind, LONG amount, LONG refused) {
        Bytes b(20);
        b.Put<LONG>(0, kind).Put<LONG>(8, amount).Put<LONG>(16, refused);
        return b;
    };
    struct HornCase {
        Bytes record;
        bool dialog;
        std::vector<std::string> calls;
    };
    // An accepted payment of kind 1 is taken off the balance: 100 - 30 = 70. The refused one shows
    // a line and leaves the balance alone. Without the dialog, or with kind 3, nothing happens.
    const HornCase hornCases[] = {
        {horn(1, 30, 0), true, {"first 70", "balance changed"}},
        {horn(2, 30, 1), true, {"line kind 9"}},
        {horn(1, 30, 0), false, {}},
        {horn(3, 30, 0), true, {}},
    };
    for (const HornCase& c : hornCases) {
        RecordingRoom room = Room();
        room.hornDialog = c.dialog;
        // Payments carry the amount spent and not the new balance, so the result depends on this
        // starting value.
        room.firstBalance = 100;
        OnHornPayment(c.record.data.data(), c.record.data.size(), room);
        EXPECT_EQ(room.calls, c.calls);
    }
}

TEST(ManagementResults, ShortPayloadsAreIgnored)
{
    RecordingRoom room = Room();
    // With its full size this record would give a line and a role change, so the silence below
    // comes from the size check.
    const Bytes b = ManagerRecord(1, true, kXiaoming, kMe);
    // The sizes passed are below what the records need: 23 of 24 twice, 15 of 16, 11 of 12 and 23
    // of 28. The handlers have to go by this number and not by what the buffer holds.
    OnManagerResult(b.data.data(), 23, room);
    OnBlacklistResult(b.data.data(), 23, room);
    OnTempManagerResult(b.data.data(), 15, room);
    OnInvisibleResult(b.data.data(), 11, room);
    OnPointsResult(b.data.data(), 23, room);
    // 20 is the full size of a horn payment, so here the null pointer alone has to stop the
    // handler.
    OnHornPayment(nullptr, 20, room);
    EXPECT_TRUE(room.lines.empty());
    EXPECT_TRUE(room.calls.empty());
}

} // namespace
