// The rules behind the start-up, the client login's server choice, the
// updater launches, the hall timers, the hot key, the memory trim and the
// notice item, each as a table.
#include "carrow_sink.h"
#include "client_app.h"
#include "hot_keys.h"
#include "login_connector.h"
#include "main_frame_rules.h"
#include "startup_rules.h"
#include "updater_launches.h"
#include "adv_static.h"

#include <gtest/gtest.h>

// A first client gets result 0 and creates the mutex. When a mutex or window already exists, the
// result is 1 unless MultiClient is set, and even then the newcomer creates no mutex of its own.
TEST(CheckStartup, CommandLineMutexWindowAndMultiClient)
{
    struct Case {
        const char16_t* commandLine;
        bool mutex, window;
        int multiClient;
        int result, mode, room;
        bool uninstall, createMutex;
    };
    // The mode words match in lower case and as the whole command line: "hide" gives mode 2, while
    // "HIDE" and "hide roomid=77" stay in mode 1. The roomid key is found in either case and
    // inside longer text; a value without digits gives room 0.
    const Case cases[] = {
        {u"", false, false, 0, 0, 1, 0, false, true},
        {u"hide", false, false, 0, 0, 2, 0, false, true},
        {u"HIDE", false, false, 0, 0, 1, 0, false, true},
        {u"bho", false, false, 0, 0, 3, 0, false, true},
        {u"uninstall", false, false, 0, 1, 1, 0, true, false},
        {u"Uninstall", false, false, 0, 0, 1, 0, false, true},
        {u"a b RoomID=123 c", false, false, 0, 0, 1, 123, false, true},
        {u"hide roomid=77", false, false, 0, 0, 1, 77, false, true},
        {u"roomid=", false, false, 0, 0, 1, 0, false, true},
        {u"roomid=abc", false, false, 0, 0, 1, 0, false, true},
        {u"", true, false, 0, 1, 1, 0, false, false},
        {u"", false, true, 0, 1, 1, 0, false, false},
        {u"", true, true, 1, 0, 1, 0, false, false},
        {u"roomid=5", true, false, 1, 0, 1, 5, false, false},
    };
    for (const Case& c : cases) {
        // Each UTF-16 unit is narrowed to one char for the trace, which is enough because these
        // command lines are plain ASCII.
        SCOPED_TRACE(std::string(c.commandLine, c.commandLine + std::char_traits<char16_t>::length(c.commandLine)));
        bool asked = false;
        // The setting arrives through a callback, so the test sees whether it was read at all, not
        // just its value.
        StartupCheck check = CheckStartupRules(CString(c.commandLine), c.mutex, c.window, [&] {
            asked = true;
            return c.multiClient;
        });
        EXPECT_EQ(check.result, c.result);
        EXPECT_EQ(check.uninstall, c.uninstall);
        // An uninstall run is judged by its result and flag alone; the mode, room and mutex
        // columns of that row are not compared.
        if (c.uninstall)
            continue;
        EXPECT_EQ(check.launchMode, c.mode);
        EXPECT_EQ(check.roomToEnter, c.room);
        EXPECT_EQ(check.createMutex, c.createMutex);
        EXPECT_EQ(asked, c.mutex || c.window) << "MultiClient is read only for a second client";
    }
}

TEST(UninstallCacheFolder, BesideTheProgramFolderAndNoneWithoutAParent)
{
    // The last folder of the path is replaced: /opt/ostrel/Lanmoor/ becomes /opt/ostrel/ZWCache. A
    // root or empty path has no folder to replace, and the empty result tells the caller that
    // there is no cache folder.
    EXPECT_EQ(UninstallCacheFolder(u"/opt/ostrel/Lanmoor/"), CString(u"/opt/ostrel/ZWCache"));
    EXPECT_EQ(UninstallCacheFolder(u"/Lanmoor/"), CString(u"/ZWCache"));
    EXPECT_TRUE(UninstallCacheFolder(u"/").IsEmpty());
    EXPECT_TRUE(UninstallCacheFolder(u"").IsEmpty());
}

TEST(LoginServers, ListEntriesAndTheChoiceFromARandomStart)
{
    // The address is what stands between "(" and a later ")". Entries without the pair, or with it
    // reversed, are dropped, and text after ")" is ignored.
    EXPECT_EQ(CLoginConnector::ParseServerList({u"甲(10.0.0.1)", u"no address", u")(", u"乙(10.0.0.2)x"}),
              (std::vector<CString>{u"10.0.0.1", u"10.0.0.2"}));
    // An empty list still yields one entry, so the result has an element to choose from.
    EXPECT_EQ(CLoginConnector::ParseServerList({}), (std::vector<CString>{u"0.0.0.0"}));

    const std::vector<CString> three{u"a", u"b", u"c"};
    CLoginConnector connector;
    connector.SetRandomPick([] { return 7; }); // 7 % 3: the second
    std::vector<CString> picked;
    // The pick returns 7 each time, so drawing again per call would give "b" five times. The
    // expected order shows that the pick sets the start only, and that later calls step on and
    // wrap from "c" to "a".
    for (int i = 0; i < 5; ++i)
        picked.push_back(connector.ChooseServer(three));
    EXPECT_EQ(picked, (std::vector<CString>{u"b", u"c", u"a", u"b", u"c"}));
}

// Carrow as far as the connector uses it after a client login.
class RecordingCarrow : public CCarrow {
public:
    LONG GetServerList(PartnerSite*, LONG) override { return 0; }
    DWORD GetLocalIp() override { return 0x0100007F; }
    LONG GetLoginValue() override { return 3; }
};

TEST(LoginResults, WhatEachResultStarts)
{
    struct Case {
        int result;
        bool fetched;
        const char16_t* parameters; // null: no updater start
        int show;
        INT_PTR shell;
        int clientState;
    };
    // Result 1 starts the updater hidden and result 2 starts it visibly, but only the hidden run
    // moves ClientState, since its answer is awaited. The shell column follows the ShellExecute
    // convention that values above 32 mean success, so 42 leads to state 2 and 2 leads back to 0.
    // Results 5 and 1460 leave the fetched mark at zero.
    const Case cases[] = {
        {0, true, nullptr, 0, 33, 0},
        {1, true, u"HIDE BuilderId=0 message=1727", SW_HIDE, 42, 2},
        {1, true, u"HIDE BuilderId=0 message=1727", SW_HIDE, 2, 0}, // not started: no answer to wait for
        {2, true, u" BuilderId=0", SW_SHOWNORMAL, 42, 0},
        {3, true, nullptr, 0, 0, 0},
        {4, true, nullptr, 0, 0, 0},
        {5, false, nullptr, 0, 0, 0},
        {1460, false, nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        RecordingCarrow carrow;
        CCarrowSink sink;
        CUpdaterStates states;
        CLoginConnector connector;
        connector.SetRandomPick([] { return 0; });
        connector.SetUpdaterStates(&states);
        std::vector<std::pair<CString, int>> starts;
        // The starter stands in for the shell: it notes each start and returns the value of the
        // row, so no process is launched.
        connector.SetUpdaterStarter([&](const CString& parameters, int show) {
            starts.push_back({parameters, show});
            return c.shell;
        });
        // Connect comes first because it hands over the Carrow object and the sink that the
        // connector works with when the result arrives.
        connector.Connect(&carrow, &sink, nullptr);
        EXPECT_EQ(connector.OnLoginResult(c.result), c.result);
        EXPECT_EQ(connector.m_nFetched != 0, c.fetched);
        if (c.parameters) {
            // This must be an ASSERT: the next lines index starts[0], which does not exist if no
            // start was recorded.
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_EQ(starts[0].first, CString(c.parameters));
            EXPECT_EQ(starts[0].second, c.show);
        } else {
            EXPECT_TRUE(starts.empty());
        }
        EXPECT_EQ(states.ClientState, c.clientState);
    }
}

TEST(UpdaterLaunches, ParametersOfTheHiddenRuns)
{
    HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(4242));
    // Only the client run carries a BuilderId; stage and game runs are told apart by type=1 and
    // type=2. Each kind has its own answer message, and the window handle is written in decimal,
    // or left out when null.
    EXPECT_EQ(HiddenUpdaterParameters(UpdaterKind::Client, 7, window), CString(u"HIDE BuilderId=7 hwnd=4242 message=1727"));
    EXPECT_EQ(HiddenUpdaterParameters(UpdaterKind::Client, 7, nullptr), CString(u"HIDE BuilderId=7 message=1727"));
    EXPECT_EQ(HiddenUpdaterParameters(UpdaterKind::Stage, 7, window), CString(u"HIDE type=1 hwnd=4242 message=1725"));
    EXPECT_EQ(HiddenUpdaterParameters(UpdaterKind::Game, 7, window), CString(u"HIDE type=2 hwnd=4242 message=1726"));
}

TEST(UpdaterLaunches, OneAtATimeAndWaitingRequests)
{
    // The installed build is ignored.
    {
        CUpdaterStates s;
        EXPECT_EQ(s.OnStageRequest(5, 5), UpdaterKind::None);
        EXPECT_EQ(s.StageState, 0);
    }
    // A stage request while a game updater runs waits, then starts on the game answer.
    {
        CUpdaterStates s;
        // A request returns the updater to launch now, or None. The caller launches it and must
        // report the outcome through OnLaunched, because that call is what marks the updater as
        // running.
        EXPECT_EQ(s.OnGameRequest(3, 0), UpdaterKind::Game);
        s.OnLaunched(UpdaterKind::Game, true);
        EXPECT_EQ(s.OnStageRequest(9, 0), UpdaterKind::None);
        // State 1 means that a request is waiting; 0 is idle and 2 is running.
        EXPECT_EQ(s.StageState, 1);
        int game = 0;
        bool changed = false;
        // The answer does two things: it stores the requested number 3 as the new game version,
        // and it returns the waiting stage updater for the caller to launch.
        EXPECT_EQ(s.OnGameAnswer(true, &game, &changed), UpdaterKind::Stage);
        EXPECT_TRUE(changed);
        EXPECT_EQ(game, 3);
    }
    // Two stage requests while the client updater runs: the later number, one launch after its answer.
    {
        CUpdaterStates s;
        s.OnLaunched(UpdaterKind::Client, true);
        EXPECT_EQ(s.OnStageRequest(4, 0), UpdaterKind::None);
        EXPECT_EQ(s.OnStageRequest(6, 0), UpdaterKind::None);
        // False means that the client run replaced no files, so this process goes on and may start
        // the waiting stage update.
        EXPECT_EQ(s.OnClientAnswer(false), UpdaterKind::Stage);
        s.OnLaunched(UpdaterKind::Stage, true);
        int stage = 0;
        bool changed = false;
        EXPECT_EQ(s.OnStageAnswer(true, &stage, &changed), UpdaterKind::None);
        EXPECT_EQ(stage, 6);
    }
    // A client update that replaced files launches nothing more: the new client takes over.
    {
        CUpdaterStates s;
        s.OnLaunched(UpdaterKind::Client, true);
        EXPECT_EQ(s.OnStageRequest(4, 0), UpdaterKind::None);
        EXPECT_EQ(s.OnClientAnswer(true), UpdaterKind::None);
        EXPECT_EQ(s.ClientState, 0);
    }
    // A failed run changes no number; a launch the shell refused goes back to idle.
    {
        CUpdaterStates s;
        EXPECT_EQ(s.OnStageRequest(8, 0), UpdaterKind::Stage);
        s.OnLaunched(UpdaterKind::Stage, false);
        EXPECT_EQ(s.StageState, 0);
        // The refused launch left no trace, so asking for the same number 8 again starts a new run
        // instead of being ignored.
        EXPECT_EQ(s.OnStageRequest(8, 0), UpdaterKind::Stage);
        s.OnLaunched(UpdaterKind::Stage, true);
        EXPECT_EQ(s.OnStageRequest(9, 0), UpdaterKind::None) << "ignored while it runs";
        int stage = 1;
        // Preset to true so that the check below proves the failed answer writes false.
        bool changed = true;
        s.OnStageAnswer(false, &stage, &changed);
        EXPECT_FALSE(changed);
        EXPECT_EQ(stage, 1);
    }
}

TEST(HallTimers, RoundTripSampledOnTheFirstTickThenEveryNinth)
{
    CLatencySampler sampler;
    std::vector<int> sampled;
    for (int tick = 1; tick <= 20; ++tick)
        if (sampler.Tick())
            sampled.push_back(tick);
    EXPECT_EQ(sampled, (std::vector<int>{1, 10, 19}));
}

TEST(HallTimers, TrimLimitsWhileVisibleAndHidden)
{
    struct Case {
        size_t workingSet;
        bool visible, trim;
        size_t maximum;
    };
    // The limit depends on visibility: 12 MiB is trimmed while hidden but not while visible, where
    // 21 MiB is. The maximum is then 5 MiB hidden and 8 MiB visible.
    const Case cases[] = {{12u << 20, false, true, 0x500000}, {12u << 20, true, false, 0},
                          {21u << 20, true, true, 0x800000},  {10u << 20, false, false, 0}};
    for (const Case& c : cases) {
        TrimDecision d = DecideTrim(c.workingSet, c.visible);
        EXPECT_EQ(d.trim, c.trim);
        // Without a trim the two limits have no meaning, so they are not compared.
        if (c.trim) {
            EXPECT_EQ(d.minimum, 0x200000u);
            EXPECT_EQ(d.maximum, c.maximum);
        }
    }
    EXPECT_GT(ReadWorkingSet(), 0u);
}

TEST(HallTimers, HotKeyFromTheSetting)
{
    struct Case {
        int stored, defaultHotkey;
        UINT modifiers, key;
    };
    // The low word is the key and the bits above it are Shift 1, Control 2 and Alt 4. The MOD_
    // values give Alt 1 and Shift 4, so the bits must be mapped, not copied: 0x10070 is Shift with
    // key 0x70. A defaultHotkey of 0 ignores the stored value and gives Ctrl+Alt+V.
    const Case cases[] = {{0x20041, 1, MOD_CONTROL, 'A'},
                          {0x20041, 0, MOD_CONTROL | MOD_ALT, 'V'},
                          {0x10070, 1, MOD_SHIFT, 0x70},
                          {0x70042, 1, MOD_SHIFT | MOD_CONTROL | MOD_ALT, 'B'}};
    for (const Case& c : cases) {
        HotKeyCombination k = HotKeyFromSetting(c.stored, c.defaultHotkey);
        EXPECT_EQ(k.modifiers, c.modifiers);
        EXPECT_EQ(k.virtualKey, c.key);
    }
}

TEST(NoticeItem, LongTextCutToTheField)
{
    AdvNoticeRecord item{};
    std::u16string text(259, u'字');
    FillNoticeItem(CString(text), &item);
    // Of the 259 characters, 129 are kept, at indexes 0 to 128, and the terminating zero follows
    // at 129.
    EXPECT_EQ(item.text.wide[128], u'字');
    EXPECT_EQ(item.text.wide[129], u'\0');
    EXPECT_EQ(item.id, 0);
    EXPECT_EQ(static_cast<uint32_t>(item.seconds), 0x7777FFFEu);
}
