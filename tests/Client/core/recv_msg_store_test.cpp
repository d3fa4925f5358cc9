/*
 * Checks which received notices are kept, how they are found again by id, and how the highest id
 * outlives the store. AcceptNotice() decides by kind and id, and Find() then returns the stored
 * text. The highest id is kept in the main settings file, so a ProgramFolder has to exist before
 * the store is built. The last test uses one store from two threads at once.
 */
#include "program_folder.h"
#include "recv_msg_store.h"
#include "settings_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(RecvMsgStore, OnceOnlyNoticesNeedAHigherIdEveryOtherKindIsAlwaysKept)
{
    ProgramFolder program;
    CRecvMsgStore store;
    struct Case {
        int id;
        int kind;
        int accepted;
    };
    // The cases build on each other in one store, so their order matters. Kinds 1 and 2 share one
    // highest id: after 5 is accepted as kind 1, id 3 is refused as kind 2 and 6 is accepted.
    const Case cases[] = {
        {5, 1, 1},
        {5, 1, 0}, // the same id again
        {3, 2, 0}, // lower than an earlier one
        {6, 2, 1},
        {1, 0, 1}, // kind 0: every time
        {1, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.AcceptNotice(c.id, c.kind, CString(FormatText(u"notice %d", c.id))), c.accepted) << c.id;
    // The two kind 0 notices with id 1 came later and did not lower the highest id.
    EXPECT_EQ(store.GetMaxRecvMsgId(), 6);
    CString text;
    ASSERT_EQ(store.Find(6, text), 1);
    EXPECT_EQ(text, CString(u"notice 6"));
    EXPECT_EQ(store.Find(3, text), 0);
}

TEST(RecvMsgStore, FindGivesTheFirstEntryOfAnId)
{
    ProgramFolder program;
    CRecvMsgStore store;
    // Add() takes the same id twice, without the check that AcceptNotice() makes.
    EXPECT_EQ(store.Add(4, u"first"), 0);
    EXPECT_EQ(store.Add(4, u"second"), 1);
    CString text;
    ASSERT_EQ(store.Find(4, text), 1);
    EXPECT_EQ(text, CString(u"first"));
}

TEST(RecvMsgStore, TheHighestIdSurvivesARestartInTheMainSettingsFile)
{
    ProgramFolder program;
    {
        CRecvMsgStore store;
        store.AcceptNotice(41, 1, u"once");
    }
    // The first store is gone by now, so the value must have reached the file.
    EXPECT_EQ(CSettingsFiles::GetIniInt(u"Config\\Config.ini", u"SYSTEM", u"MaxRecvMsgId", 0), 41);
    EXPECT_TRUE(program.startsWithMark("Config/Config.ini"));
    CRecvMsgStore restarted;
    EXPECT_EQ(restarted.GetMaxRecvMsgId(), 41);
    EXPECT_EQ(restarted.AcceptNotice(41, 1, u"once"), 0);
}

TEST(RecvMsgStore, NoticesAddedOnOneThreadAreFoundOnAnother)
{
    ProgramFolder program;
    CRecvMsgStore store;
    std::atomic<int> posted{0};
    std::thread carrow([&] {
        for (int id = 1; id <= 300; ++id) {
            store.AcceptNotice(id, 0, CString(FormatText(u"n%d", id)));
            // Published after AcceptNotice() has returned, so a reader that sees n can expect ids
            // 1 to n to be in the store.
            posted = id;
        }
    });
    int found = 0;
    while (found < 300) {
        const int upTo = posted;
        for (; found < upTo; ++found) {
            CString text;
            ASSERT_EQ(store.Find(found + 1, text), 1);
            ASSERT_EQ(text, CString(FormatText(u"n%d", found + 1)));
        }
    }
    carrow.join();
}
