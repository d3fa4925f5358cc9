/*
 * Checks the crash report's text formatter and the buffered writer built on the same format
 * strings. The first test compares the text and the returned length for the conversions it uses.
 * The second sends 300 lines through Begin, Add and End and watches the file size to see when data
 * is really written. Its expected text is built beside it with FormatCrashText.
 */
#include "crash_text.h"
#include "temp_folder.h"
#include "textconv.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(CrashText, FormatsWhatTheReportUses)
{
    char16_t out[128];
    // The FormatCrashText argument is evaluated before the lambda body runs, so out already holds
    // the new text when it is compared. The length leaves out the terminator.
    auto check = [&](const std::u16string& expected, int length) {
        EXPECT_EQ(std::u16string(out), expected);
        EXPECT_EQ(length, static_cast<int>(expected.size()));
    };
    check(u"0x0000beef -42 7", FormatCrashText(out, 128, u"0x%08x %d %u", 0xBEEFu, -42, 7u));
    check(u"0x00007ffd12345678", FormatCrashText(out, 128, u"0x%016lx", 0x7ffd12345678UL));
    check(u"File Size:  123       |", FormatCrashText(out, 128, u"File Size:  %-10d|", 123));
    check(u"0a ff ", FormatCrashText(out, 128, u"%02x %02x ", 10u, 255u));
    check(u"100% a.", FormatCrashText(out, 128, u"%d%% %c%c", 100, u'a', u'.'));
    // Here %s takes UTF-16 text, while %hs takes UTF-8 bytes that must come out as two UTF-16
    // characters.
    check(u"x \u4eca\u5929 y", FormatCrashText(out, 128, u"%s %hs %s", u"x", "\xe4\xbb\x8a\xe5\xa4\xa9", u"y"));
    // The smallest int has no positive counterpart in int, so a formatter that simply negates it
    // would overflow.
    check(u"-2147483648", FormatCrashText(out, 128, u"%d", static_cast<int>(0x80000000u)));
    // A buffer too small is cut and still terminated.
    check(u"abc", FormatCrashText(out, 4, u"%s", u"abcdef"));
}

TEST(CrashText, ALongReportGoesOutInPiecesAsOneText)
{
    TempFolder folder;
    std::string path = folder.path() + "report.txt";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    crash_text::Begin(fd);
    std::u16string expected;
    bool flushedEarly = false;
    for (int i = 0; i < 300; ++i) {
        char16_t line[64];
        FormatCrashText(line, 64, u"line %04d: 0123456789abcdef0123456789abcdef\r\n", i);
        crash_text::Add(u"line %04d: 0123456789abcdef0123456789abcdef\r\n", i);
        expected += line;
        struct stat st;
        fstat(fd, &st);
        flushedEarly = flushedEarly || st.st_size > 0;
        // Nothing reaches the file before more than 7168 characters wait.
        if (expected.size() <= static_cast<size_t>(crash_text::kFlushAbove)) {
            EXPECT_EQ(st.st_size, 0);
        }
    }
    // End comes before close because the characters still waiting need an open descriptor.
    crash_text::End();
    close(fd);
    EXPECT_TRUE(flushedEarly);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string raw = bytes.str();
    ASSERT_EQ(raw.size(), expected.size() * 2);
    EXPECT_EQ(std::memcmp(raw.data(), expected.data(), raw.size()), 0); // UTF-16LE, no byte-order mark
}

} // namespace
