/*
 * Checks the saved login accounts in the [LOGININFO] section: reading them, listing them in the
 * account box, choosing one, saving after a login and deleting. Each test writes the section into
 * a ProgramFolder, calls Load and then works on the list; the tests that save or delete also look
 * at what is left on disk. Account 0 uses the bare key names and account n the same names with n
 * appended, so removing an account means rewriting the keys of those after it. Passwords are
 * stored enciphered, so Pw prepares them for the input and LoginInfo turns them back for
 * comparison.
 */
#include "program_folder.h"
#include "profile.h"
#include "saved_account_list.h"
#include "text_scramble.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The [LOGININFO] lines of Config\Config.ini, sorted, passwords deciphered
// as "Password…=<clear text>".
std::vector<std::u16string> LoginInfo(const ProgramFolder& program)
{
    std::vector<char16_t> buffer(8192);
    const CString file = program.folder().wideFile("Config/Config.ini");
    const DWORD length = GetPrivateProfileSectionW(u"LOGININFO", buffer.data(), static_cast<DWORD>(buffer.size()),
                                                   file);
    std::vector<std::u16string> lines;
    // The section arrives as key=value strings, each ended by a null character, with one more null
    // at the end. Stepping by length + 1 moves to the next string, and the test for an empty
    // string ends the loop at once when the section is missing or empty.
    for (const char16_t* line = buffer.data(); line < buffer.data() + length && *line;
         line += std::char_traits<char16_t>::length(line) + 1) {
        std::u16string text(line);
        const size_t equals = text.find(u'=');
        // rfind with position 0 is a starts-with test, so Password, Password1 and so on all match.
        // An empty password has nothing to decipher and stays as "Password=".
        if (text.rfind(u"Password", 0) == 0 && equals + 1 < text.size())
            text = text.substr(0, equals + 1) + ScrambleText(CString(text.substr(equals + 1)), 0).str();
        lines.push_back(text);
    }
    // The order of keys in the file depends on when each was first written. Sorting here and in
    // the expected lists makes the comparison one of content only.
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::u16string> Sorted(std::vector<std::u16string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Mode 1 enciphers and mode 0, used in LoginInfo, deciphers.
std::u16string Pw(const std::u16string& clear) { return ScrambleText(CString(clear), 1).str(); }

void WriteLoginInfo(const ProgramFolder& program, const std::u16string& lines)
{
    program.writeUtf16("Config/Config.ini", u"[LOGININFO]\n" + lines);
}

// One account of each sort: alice logs in by name, bob by his id 22, and carol has no remembered
// password. UserIndex=2 makes carol the last one used.
const std::u16string kThreeAccounts = u"UserCount=3\nUserIndex=2\n"
                                      u"UserName=alice\nPassword=" + Pw(u"a1") + u"\nAutoSave=1\nUserId=11\nLoginId=11\nLoginWithId=0\n"
                                      u"UserName1=bob\nPassword1=" + Pw(u"b2") + u"\nAutoSave1=1\nAutoLogin1=1\nUserId1=22\nLoginId1=22\nLoginWithId1=1\n"
                                      u"UserName2=carol\nPassword2=\nAutoSave2=0\nUserId2=33\nLoginId2=33\nLoginWithId2=0\n";

} // namespace

TEST(SavedAccountList, LoadsAndFillsTheAccountBox)
{
    // entries holds the texts in the box, which for an id account is the id and not the name.
    // AccountChoice lists text, password, remember-password and automatic login, in that order.
    struct Case {
        const char* name;
        std::u16string loginInfo;
        std::vector<int> numbers; // the accounts read
        std::vector<std::u16string> entries;
        AccountChoice start;
    };
    // A missing key has a meaning in several rows. Without LoginWithId an account counts as an id
    // account, which is why the "x" with LoginId=5 is listed as "5"; without UserCount account 0
    // is still read. The start choice leaves the password empty in each row, even for bob, whose
    // password is stored.
    const Case cases[] = {
        {"only a user name: account 0, an id account without an id, not listed", u"UserName=alice\n", {0}, {}, {}},
        {"no accounts", u"UserIndex=0\n", {}, {}, {}},
        {"the last-used one starts; a forgotten password stays hidden", kThreeAccounts, {0, 1, 2},
         {u"alice", u"22", u"carol"}, {u"carol", u"", 0, 0}},
        {"an id account starts by its id; auto-login ticks remember", std::u16string() +
             u"UserCount=2\nUserIndex=1\nUserName=x\nLoginId=5\nUserName1=bob\nPassword1=" + Pw(u"b2") +
             u"\nAutoLogin1=1\nLoginId1=22\n",
         {0, 1}, {u"5", u"22"}, {u"22", u"", 1, 1}},
        {"numbers without a name are skipped", u"UserCount=3\nUserName=a\nLoginWithId=0\nUserName2=c\nLoginWithId2=0\n",
         {0, 2}, {u"a", u"c"}, {u"a", u"", 0, 0}},
        {"accounts at and past UserCount are not read", u"UserCount=1\nUserName=a\nLoginWithId=0\nUserName1=b\n", {0},
         {u"a"}, {u"a", u"", 0, 0}},
        {"the same id twice is listed once; id 0 never",
         u"UserCount=3\nUserName=a\nLoginId=7\nUserName1=b\nLoginId1=7\nUserName2=c\nLoginId2=0\n", {0, 1, 2}, {u"7"},
         {u"7", u"", 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row keeps keys of the previous row from showing up as extra
        // accounts. It has to exist before Load, which finds the file without being given a path.
        ProgramFolder program;
        WriteLoginInfo(program, c.loginInfo);
        CSavedAccountList list;
        list.Load();
        std::vector<int> numbers;
        for (const auto& account : list.Accounts())
            numbers.push_back(account->index);
        EXPECT_EQ(numbers, c.numbers);
        // BoxEntries leaves this at its default when there is nothing to list, as the first two
        // rows expect.
        AccountChoice start;
        std::vector<std::u16string> entries;
        for (const auto& entry : list.BoxEntries(&start)) {
            entries.push_back(entry.text.str());
            EXPECT_EQ(AccountBoxText(*entry.account), entry.text);
        }
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(start, c.start);
    }
}

TEST(SavedAccountList, ChoosingAnAccountShowsItsPasswordOnlyWhenRemembered)
{
    ProgramFolder program;
    WriteLoginInfo(program, kThreeAccounts);
    CSavedAccountList list;
    list.Load();
    // Unlike the start choice, choosing an account brings back the deciphered password if it is
    // remembered.
    EXPECT_EQ(list.Choose(u"22"), (AccountChoice{u"22", u"b2", 1, 1}));
    EXPECT_EQ(list.Choose(u"alice"), (AccountChoice{u"alice", u"a1", 1, 0}));
    EXPECT_EQ(list.Choose(u"carol"), (AccountChoice{u"carol", u"", 0, 0}));
    EXPECT_FALSE(list.Choose(u"bob")) << "an id account is chosen by its id, not its name";
}

TEST(SavedAccountList, SavesTheAccountAfterALogin)
{
    struct Case {
        const char* name;
        std::u16string before;
        SuccessfulLogin login;
        std::vector<std::u16string> after;
        int number;
    };
    const SuccessfulLogin tester{u"tester", u"tester", 1001, false, u"ostrel123", 1, 0};
    // A name already in the list keeps its number, so the third row stays at number 1 with a count
    // of 2. A new account takes the old count as its number: with UserCount=1 it becomes number 1
    // and the count rises to 2. UserIndex follows the account that logged in.
    const Case cases[] = {
        {"a fresh file: number 0", u"", tester,
         {u"AutoLogin=0", u"AutoSave=1", u"LoginId=1001", u"LoginWithId=0", u"Password=ostrel123", u"UserCount=1",
          u"UserId=1001", u"UserIndex=0", u"UserName=tester"},
         0},
        {"without remember-password the password is stored empty", u"",
         {u"tester", u"tester", 1001, false, u"ostrel123", 0, 0},
         {u"AutoLogin=0", u"AutoSave=0", u"LoginId=1001", u"LoginWithId=0", u"Password=", u"UserCount=1",
          u"UserId=1001", u"UserIndex=0", u"UserName=tester"},
         0},
        {"an account logging in again keeps its number and the count",
         u"UserCount=2\nUserIndex=0\nUserName=alice\nLoginWithId=0\nUserName1=tester\nLoginWithId1=0\n",
         {u"tester", u"tester", 1001, false, u"new", 1, 1},
         {u"AutoLogin1=1", u"AutoSave1=1", u"LoginId1=1001", u"LoginWithId1=0", u"LoginWithId=0", u"Password1=new",
          u"UserCount=2", u"UserId1=1001", u"UserIndex=1", u"UserName1=tester", u"UserName=alice"},
         1},
        {"a login by id saves the server's user name", u"UserCount=1\nUserName=alice\nLoginWithId=0\n",
         {u"123", u"tester", 123, true, u"pw", 1, 0},
         {u"AutoLogin1=0", u"AutoSave1=1", u"LoginId1=123", u"LoginWithId1=1", u"LoginWithId=0", u"Password1=pw",
          u"UserCount=2", u"UserId1=123", u"UserIndex=1", u"UserName1=tester", u"UserName=alice"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder program;
        WriteLoginInfo(program, c.before);
        CSavedAccountList list;
        // The save needs the loaded accounts to recognise a returning user and to find the next
        // number.
        list.Load();
        const LoginAccount kept = list.SaveAfterLogin(c.login);
        // The whole section is compared, so a stray key or a lost line of another account fails as
        // well.
        EXPECT_EQ(LoginInfo(program), Sorted(c.after));
        EXPECT_EQ(kept.index, c.number);
        EXPECT_EQ(kept.name, c.login.hallUserName);
        // This holds for the second row too, where the file gets an empty password: the returned
        // account keeps it in memory only.
        EXPECT_EQ(kept.password, c.login.password) << "kept for the automatic re-login";
    }
}

TEST(SavedAccountList, DeletingRenumbersTheAccountsAfterIt)
{
    struct Case {
        const char* name;
        std::u16string before;
        const char16_t* text;
        std::vector<std::u16string> after;
        AccountChoice shown;
        bool loginNow;
    };
    // When alice goes, bob moves from 1 to 0 and carol from 2 to 1, the keys of number 2 disappear
    // and the count drops to 2. Carol gains AutoLogin1=0 although she had no such key, because a
    // moved account is written out in full. In the last row carol does not move and her lines stay
    // as they were; her stored c3 is not shown, and without AutoSave her AutoLogin=1 does not
    // start a login.
    const Case cases[] = {
        {"the only account: count and index 0, its keys gone",
         u"UserCount=1\nUserIndex=0\nUserName=alice\nPassword=" + Pw(u"a1") +
             u"\nAutoSave=1\nAutoLogin=0\nUserId=11\nLoginId=11\nLoginWithId=0\n",
         u"alice", {u"UserCount=0", u"UserIndex=0"}, {}, false},
        {"the first: the next two move down and the first left shows and logs in", kThreeAccounts, u"alice",
         {u"AutoLogin1=0", u"AutoLogin=1", u"AutoSave1=0", u"AutoSave=1", u"LoginId1=33", u"LoginId=22",
          u"LoginWithId1=0", u"LoginWithId=1", u"Password1=", u"Password=b2", u"UserCount=2", u"UserId1=33",
          u"UserId=22", u"UserIndex=0", u"UserName1=carol", u"UserName=bob"},
         {u"22", u"b2", 1, 1}, true},
        {"an id account by its id; the first left forgets its password", std::u16string() +
             u"UserCount=2\nUserName=carol\nPassword=" + Pw(u"c3") + u"\nAutoSave=0\nAutoLogin=1\nLoginWithId=0\n" +
             u"UserName1=bob\nLoginId1=22\n",
         u"22",
         {u"AutoLogin=1", u"AutoSave=0", u"LoginWithId=0", u"Password=c3", u"UserCount=1", u"UserIndex=0",
          u"UserName=carol"},
         {u"carol", u"", 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder program;
        WriteLoginInfo(program, c.before);
        program.write("Config/11.ini", "x");
        program.write("Config/22.ini", "x");
        CSavedAccountList list;
        list.Load();
        const CSavedAccountList::Deletion deletion = list.Delete(c.text);
        EXPECT_TRUE(deletion.deleted);
        EXPECT_EQ(LoginInfo(program), Sorted(c.after));
        EXPECT_EQ(deletion.shown, c.shown);
        EXPECT_EQ(deletion.loginNow, c.loginNow);
    }
}

TEST(SavedAccountList, DeletingRemovesThePerUserFileOfNameAndIdAccounts)
{
    ProgramFolder program;
    WriteLoginInfo(program, kThreeAccounts);
    for (const char* file : {"Config/11.ini", "Config/22.ini", "Config/33.ini"})
        program.write(file, "x");
    CSavedAccountList list;
    list.Load();
    EXPECT_TRUE(list.Delete(u"alice").deleted);  // by its user id
    // The first deletion has already moved bob from number 1 to 0. Finding him without another
    // Load shows that the list in memory is renumbered together with the file.
    EXPECT_TRUE(list.Delete(u"22").deleted);     // by its login id
    // An unknown or an empty text must remove nothing; the checks on carol's file and on the
    // account count below would notice.
    EXPECT_FALSE(list.Delete(u"nobody").deleted);
    EXPECT_FALSE(list.Delete(u"").deleted);
    EXPECT_FALSE(FileExists(program.folder().wideFile("Config/11.ini")));
    EXPECT_FALSE(FileExists(program.folder().wideFile("Config/22.ini")));
    EXPECT_TRUE(FileExists(program.folder().wideFile("Config/33.ini")));
    EXPECT_EQ(list.Accounts().size(), 1u);
    // Carol started as number 2 and moved down once for each deletion.
    EXPECT_EQ(list.Accounts()[0]->index, 0);
}
