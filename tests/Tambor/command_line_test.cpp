/*
 * Checks how one comma-separated line becomes a TamborCommandLine of window number, camera index,
 * program folder and skin folder, or no value when it cannot be used. JoinArguments comes first in
 * that path: it rebuilds the line from argv, and ParseTamborCommandLine then splits it.
 * SkinConfigPath derives the skin file from the parsed skin folder.
 */
#include "command_line.h"
#include "paths.h"
#include "textconv.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
    const char16_t* line;
    std::optional<TamborCommandLine> expected;
};

TamborCommandLine Fields(DWORD window, int camera, const char16_t* program, const char16_t* skin)
{
    return {window, camera, program, skin};
}

} // namespace

TEST(TamborCommandLine, FourFieldsOrNoWindow)
{
    // Only the first three commas separate, so "/s,1/" stays whole as the fourth field. Numbers
    // are read leniently: "  12x" gives 12, "ab" gives 0, and 99999999999 stops at 0x7FFFFFFF. An
    // empty window field or a missing comma gives no value, while empty folders are accepted.
    const Case cases[] = {
        {u"0,1,/p/,/p/", Fields(0, 1, u"/p/", u"/p/")},
        {u"4660,0,/p/,/s,1/", Fields(4660, 0, u"/p/", u"/s,1/")},
        {u"ab,cd,/p/,/p/", Fields(0, 0, u"/p/", u"/p/")},
        {u"  12x,-3,,", Fields(12, -3, u"", u"")},
        {u"99999999999,1,a,b", Fields(0x7FFFFFFF, 1, u"a", u"b")},
        {u"-1,1,a,b", Fields(0xFFFFFFFF, 1, u"a", u"b")},
        {u"", std::nullopt},
        {u",1,/p/,/p/", std::nullopt},
        {u"0", std::nullopt},
        {u"0,1", std::nullopt},
        {u"0,1,/p/", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.line));
        const std::optional<TamborCommandLine> parsed = ParseTamborCommandLine(c.line);
        // This must be an ASSERT: the comparisons below dereference both optionals.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->notifyWindow, c.expected->notifyWindow);
        EXPECT_EQ(parsed->cameraIndex, c.expected->cameraIndex);
        EXPECT_EQ(parsed->programFolder, c.expected->programFolder);
        EXPECT_EQ(parsed->skinFolder, c.expected->skinFolder);
    }
}

TEST(TamborCommandLine, TheSkinFileLiesBelowTheSkinFolder)
{
    const std::optional<TamborCommandLine> parsed = ParseTamborCommandLine(u"0,1,/p/,/p/");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(NativePath(parsed->SkinConfigPath()), "/p/NewSkinres/Valquor.xml");
}

TEST(TamborCommandLine, ArgumentsSplitByTheShellAreJoinedWithBlanks)
{
    // A folder with a blank in it reaches the program as several arguments. argv[0] is left out of
    // the joined line, so a count of 1 gives an empty string.
    const char* argv[] = {"Tambor", "0,1,/my", "programs/,/my", "programs/"};
    const CString joined = JoinArguments(4, argv);
    EXPECT_EQ(joined, CString(u"0,1,/my programs/,/my programs/"));
    const std::optional<TamborCommandLine> parsed = ParseTamborCommandLine(joined);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->skinFolder, CString(u"/my programs/"));
    EXPECT_EQ(JoinArguments(1, argv), CString());
    const char* chinese[] = {"Tambor", "0,0,/程序/,/程序/"};
    EXPECT_EQ(JoinArguments(2, chinese), CString(u"0,0,/程序/,/程序/"));
}
