/*
 * Exercises the Windows profile functions on INI files: which value a read finds, how it is cut to
 * the buffer, and what a write changes in the file. Where encoding matters, the tests put raw
 * bytes on disk and, after writing, compare raw bytes again. kWindowsFile serves both the reading
 * test and the rewriting test, so a change to it affects the expectations of both. The last tests
 * cover files changed by others, reads during writes, and whole sections.
 */
#include "profile.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Puts the byte order mark first, then each code unit with its low byte before its high byte,
// whatever the byte order of the machine.
std::string Utf16LeWithBom(const std::u16string& text)
{
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

// The returned count leaves out the final NUL, so it is the length of the text. A small size lets
// a test see how the value is cut.
std::u16string Read(const CString& file, const char16_t* section, const char16_t* key,
                    const char16_t* fallback = u"", DWORD size = 256)
{
    std::u16string buf(size, u'\0');
    DWORD n = GetPrivateProfileStringW(section, key, fallback, buf.data(), size, file);
    return buf.substr(0, n);
}

// The function returns an unsigned number; the cast turns it back into a negative one such as -42.
int ReadInt(const CString& file, const char16_t* section, const char16_t* key, int fallback)
{
    return static_cast<int>(GetPrivateProfileIntW(section, key, fallback, file));
}

// The list form: NUL-separated names.
std::vector<std::u16string> ReadList(const CString& file, const char16_t* section)
{
    char16_t buf[512];
    DWORD n = GetPrivateProfileStringW(section, nullptr, u"", buf, 512, file);
    std::vector<std::u16string> names;
    // The count includes the NUL after each name, so the step is the name's length plus one. For
    // Login and Window it is 13, and i goes 0, 6, 13.
    for (DWORD i = 0; i < n;) {
        std::u16string name(buf + i);
        names.push_back(name);
        i += static_cast<DWORD>(name.size()) + 1;
    }
    return names;
}

// Holds the awkward forms on purpose: blanks around names and values, quotes, a comment with an
// equals sign, a line without one, and a second section whose name differs only in case.
const std::u16string kWindowsFile =
    u"[Login]\r\n"
    u"Name=张三\r\n"
    u"  Password = \"quoted value\"  \r\n"
    u"; a comment=not a key\r\n"
    u"Count=-42\r\n"
    u"Hex=0x1F\r\n"
    u"Huge=99999999999\r\n"
    u"Junk=abc\r\n"
    u"NoEquals\r\n"
    u"\r\n"
    u"[ Window ]\r\n"
    u"Left=10\r\n"
    u"[login]\r\n"
    u"Name=second section of the same name is not read\r\n";

} // namespace

TEST(Profile, ReadsAFileWrittenByWindowsInUtf16)
{
    TempFolder tmp;
    tmp.write("w.ini", Utf16LeWithBom(kWindowsFile));
    CString f = tmp.wideFile("w.ini");

    EXPECT_EQ(Read(f, u"Login", u"Name"), u"张三");
    EXPECT_EQ(Read(f, u"LOGIN", u"name"), u"张三");
    // The blanks around the value go first, then the pair of quotes.
    EXPECT_EQ(Read(f, u"login", u"PASSWORD"), u"quoted value");
    EXPECT_EQ(Read(f, u"Window", u"Left"), u"10");
    EXPECT_EQ(Read(f, u"Login", u"; a comment"), u"");
    // A line without an equals sign is a key with an empty value, so the fallback is not used.
    EXPECT_EQ(Read(f, u"Login", u"NoEquals", u"d"), u"");
    // The fallback loses its trailing blanks too.
    EXPECT_EQ(Read(f, u"Login", u"Missing", u"fallback  "), u"fallback");
    EXPECT_EQ(Read(f, u"Nowhere", u"Name", u"x"), u"x");

    EXPECT_EQ(ReadInt(f, u"Login", u"Count", 7), -42);
    EXPECT_EQ(ReadInt(f, u"Login", u"Hex", 7), 31);
    // Text that is no number reads as 0; the fallback is only for a missing key.
    EXPECT_EQ(ReadInt(f, u"Login", u"Junk", 7), 0);
    EXPECT_EQ(ReadInt(f, u"Login", u"Missing", -7), -7);
    // Only the low 32 bits remain: 99999999999 becomes 1215752191.
    EXPECT_EQ(ReadInt(f, u"Login", u"Huge", 7), static_cast<int>(99999999999LL & 0xFFFFFFFF));

    // The second login section is not listed again, and its keys do not appear below.
    EXPECT_EQ(ReadList(f, nullptr), (std::vector<std::u16string>{u"Login", u"Window"}));
    EXPECT_EQ(ReadList(f, u"login"),
              (std::vector<std::u16string>{u"Name", u"Password", u"Count", u"Hex", u"Huge", u"Junk", u"NoEquals"}));
}

TEST(Profile, ReadsAnAnsiGbkFile)
{
    TempFolder tmp;
    // There is no mark at the front, so the bytes are read as GBK. Lines here end in a bare line
    // feed.
    tmp.write("a.ini", "[Room]\nTitle=\xD6\xD0\xCE\xC4\nId=12\n");
    CString f = tmp.wideFile("a.ini");
    EXPECT_EQ(Read(f, u"Room", u"Title"), u"中文");
    EXPECT_EQ(ReadInt(f, u"Room", u"Id", 0), 12);
}

TEST(Profile, CutsToTheCallersBuffer)
{
    TempFolder tmp;
    tmp.write("c.ini", "[S]\nK=abcdef\nL=1\n");
    CString f = tmp.wideFile("c.ini");
    // Four characters hold three of the text and the NUL.
    EXPECT_EQ(Read(f, u"S", u"K", u"", 4), u"abc");
    EXPECT_EQ(Read(f, u"S", u"Missing", u"123456", 4), u"123");
    char16_t one[1] = {u'x'};
    // A buffer of one has room for the NUL alone, so the x is overwritten and the count is 0.
    EXPECT_EQ(GetPrivateProfileStringW(u"S", u"K", u"", one, 1, f), 0u);
    EXPECT_EQ(one[0], 0);
    // A cut list ends in two NULs and reports size - 2.
    char16_t list[4];
    // K and L with their NULs and the closing one need five characters, one more than there is.
    EXPECT_EQ(GetPrivateProfileStringW(u"S", nullptr, u"", list, 4, f), 2u);
    EXPECT_EQ(list[2], 0);
    EXPECT_EQ(list[3], 0);
}

TEST(Profile, WritesKeepEncodingCommentsAndOrder)
{
    TempFolder tmp;
    tmp.write("w.ini", Utf16LeWithBom(kWindowsFile));
    CString f = tmp.wideFile("w.ini");

    // Only the value changes; the key keeps the spelling it has in the file.
    EXPECT_TRUE(WritePrivateProfileStringW(u"login", u"NAME", u"李四", f));
    EXPECT_TRUE(WritePrivateProfileStringW(u"Login", u"Added", u"1", f));
    EXPECT_TRUE(WritePrivateProfileStringW(u"New", u"Key", u"v", f));
    // A null value deletes the key, and a null key, as in the next call, deletes the whole
    // section.
    EXPECT_TRUE(WritePrivateProfileStringW(u"Login", u"Count", nullptr, f));
    EXPECT_TRUE(WritePrivateProfileStringW(u"Window", nullptr, nullptr, f));

    // Added goes after the last key of the first login section, before the blank line, and the new
    // section goes to the end.
    const std::u16string want =
        u"[Login]\r\n"
        u"Name=李四\r\n"
        u"  Password = \"quoted value\"  \r\n"
        u"; a comment=not a key\r\n"
        u"Hex=0x1F\r\n"
        u"Huge=99999999999\r\n"
        u"Junk=abc\r\n"
        u"NoEquals\r\n"
        u"Added=1\r\n"
        u"\r\n"
        u"[login]\r\n"
        u"Name=second section of the same name is not read\r\n"
        u"[New]\r\n"
        u"Key=v\r\n";
    EXPECT_EQ(tmp.read("w.ini"), Utf16LeWithBom(want));
    EXPECT_EQ(Read(f, u"Login", u"Name"), u"李四");
    EXPECT_EQ(ReadInt(f, u"Login", u"Count", 5), 5);
    EXPECT_EQ(Read(f, u"Window", u"Left", u"gone"), u"gone");
}

TEST(Profile, AWriteCreatesAnAnsiFileAndDeletesCreateNothing)
{
    TempFolder tmp;
    CString f = tmp.wideFile("new.ini");
    // Deleting from a file that does not exist succeeds, since there is nothing to remove.
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", nullptr, nullptr, f));
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"K", nullptr, f));
    EXPECT_FALSE(FileExists(f));

    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"K", u"中", f));
    // A new file gets no mark, GBK text and Windows line ends.
    EXPECT_EQ(tmp.read("new.ini"), "[S]\r\nK=\xD6\xD0\r\n");
    EXPECT_FALSE(WritePrivateProfileStringW(u"S", u"K", u"v", tmp.wideFile("no/such/dir.ini")));
}

TEST(Profile, SeesChangesMadeOnDiskBySomeoneElse)
{
    TempFolder tmp;
    CString f = tmp.wideFile("x.ini");
    tmp.write("x.ini", "[S]\nK=first\n");
    EXPECT_EQ(Read(f, u"S", u"K"), u"first");
    // The new text also differs in length, so the change shows in the file's size even if both
    // writes get the same time.
    tmp.write("x.ini", "[S]\nK=second, longer\n");
    EXPECT_EQ(Read(f, u"S", u"K"), u"second, longer");
    DeleteFilePath(f);
    EXPECT_EQ(Read(f, u"S", u"K", u"none"), u"none");
}

TEST(Profile, ReadersNeverSeeATornValueWhileAnotherThreadWrites)
{
    TempFolder tmp;
    CString f = tmp.wideFile("t.ini");
    // The values differ in letter and length, so a mixed or shortened one equals neither. Both fit
    // the readers' buffer of 512.
    const std::u16string a(200, u'a');
    const std::u16string b(300, u'b');
    // Written before the readers start, so that none of them can find the key missing.
    ASSERT_TRUE(WritePrivateProfileStringW(u"S", u"K", a.c_str(), f));

    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                std::u16string v = Read(f, u"S", u"K", u"", 512);
                if (v != a && v != b)
                    ++bad;
            }
        });
    }
    for (int i = 0; i < 300; ++i)
        WritePrivateProfileStringW(u"S", u"K", (i % 2 ? a : b).c_str(), f);
    stop = true;
    // The readers use this function's locals by reference, so they have to end before bad is read
    // and the locals go away.
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST(Profile, SectionLinesAsWritten)
{
    TempFolder tmp;
    tmp.write("s.ini", "[S]\nA=1\n;c\nB = two\n[T]\nC=3\n");
    char16_t buf[64];
    DWORD n = GetPrivateProfileSectionW(u"s", buf, 64, tmp.wideFile("s.ini"));
    // The comment line is left out, but the blanks around the equals sign stay. The length 12 is
    // given because the text contains NULs: 3 + 1 for the first line and 7 + 1 for the second.
    EXPECT_EQ(std::u16string(buf, n), std::u16string(u"A=1\0B = two\0", 12));
}
