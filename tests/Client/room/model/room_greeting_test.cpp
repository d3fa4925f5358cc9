/*
 * Covers a greeting from permission to finished bytes: who may send one, who keeps class D
 * emoticons, how those codes are replaced for others, how the sentence is put together and how it
 * is packed into a chat record. The record tests read the bytes back through memcpy, so they check
 * the layout as well as the values.
 */
#include "rank_words.h"
#include "chat_records.h"
#include "room_greeting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A small catalogue with two codes, given without the leading ':'. The second has characters at
// both ends of the accepted range '*' to '9'.
bool KnownFace(const CString& code) { return code == CString(u"aD01") || code == CString(u"xD*9"); }

TEST(Greeting, SentByManagersOwnersAndDeputiesOnly)
{
    EXPECT_TRUE(MayGreet(Role("roommgr")));
    EXPECT_TRUE(MayGreet(Role("owner")));
    EXPECT_TRUE(MayGreet(Role("deputy")));
    EXPECT_FALSE(MayGreet(Role("sys")));
    EXPECT_FALSE(MayGreet(Role("vip7")));
    EXPECT_FALSE(MayGreet(0));
}

TEST(Greeting, ClassDEmoticonsKeptByTheEntitledRanks)
{
    // The limit lies between vip2 and vip3. Without a sufficient rank, 0x8 in the second argument
    // or 0x4 in the third is enough by itself.
    EXPECT_FALSE(KeepsClassDEmoticons(Role("roommgr"), 0, 0));
    EXPECT_FALSE(KeepsClassDEmoticons(Role("roommgr vip2"), 0, 0));
    EXPECT_TRUE(KeepsClassDEmoticons(Role("roommgr vip3"), 0, 0));
    EXPECT_TRUE(KeepsClassDEmoticons(Role("owner"), 0, 0));
    EXPECT_TRUE(KeepsClassDEmoticons(Role("deputy"), 0, 0));
    EXPECT_TRUE(KeepsClassDEmoticons(Role("roommgr host"), 0, 0));
    EXPECT_TRUE(KeepsClassDEmoticons(Role("roommgr"), 0, 0x4)); // an event badge
    EXPECT_TRUE(KeepsClassDEmoticons(Role("roommgr"), 0x8, 0));
}

TEST(Greeting, KnownClassDCodesBecomeATilde)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    const Case cases[] = {
        {u"hi :aD01 there", u"hi ～ there"},
        {u":aD01:xD*9", u"～～"},
        {u":aC01", u":aC01"},      // another class
        {u":bD01", u":bD01"},      // not in the catalogue
        {u":aD0", u":aD0"},        // too short at the end
        {u"::aD01", u":～"},       // scanning goes on after a plain ':'
        {u":aD0:", u":aD0:"},      // ':' is outside '*'..'9'
        {u"100%d", u"100%d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceClassDEmoticons(c.in, KnownFace), CString(c.out)) << CString(c.in).str().size();
}

TEST(Greeting, TextNamesBothUsers)
{
    EXPECT_EQ(ComposeGreeting(u"老板", u"小明", u"欢迎"), CString(u"老板 对： 小明 悄悄地说： 欢迎"));
}

TEST(GreetingRecord, IsAWhisperWithTheRoomFormat)
{
    TextFormat format{};
    format.color = 0x123456;
    ChatSendBytes bytes = BuildGreetingRecord(u"你好", format);
    // 100 bytes come before the text, and two characters take 2 bytes each: 100 + 4 = 104.
    EXPECT_EQ(bytes.length, 104);
    ChatSendRecord record;
    std::memcpy(&record, bytes.data.data(), sizeof record);
    EXPECT_EQ(record.kind, 272);
    EXPECT_EQ(record.length, 104);
    EXPECT_EQ(record.format.color, 0x123456u);
    EXPECT_EQ(std::memcmp(record.payload, u"你好", 4), 0);
    EXPECT_EQ(record.payload[4], 0);
}

TEST(GreetingRecord, ALongGreetingIsCutToWhatTheRoomLibraryTakes)
{
    TextFormat format{};
    // 600 characters would need 1300 bytes. The limit of 512 leaves 412 for text, which is 206
    // units.
    const CString longText(std::u16string(600, u'欢').c_str());
    ChatSendBytes bytes = BuildGreetingRecord(longText, format);
    EXPECT_EQ(bytes.length, 512);
    WORD length = 0;
    std::memcpy(&length, bytes.data.data() + 2, 2);
    EXPECT_EQ(length, 512);

    // A surrogate pair across the limit is dropped whole.
    std::u16string pair(205, u'a');
    pair += u"\U0001F600";
    pair += u"bbb";
    EXPECT_EQ(BuildGreetingRecord(CString(pair.c_str()), format).length, 100 + 205 * 2);
}

} // namespace
