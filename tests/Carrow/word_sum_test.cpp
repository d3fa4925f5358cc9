/*
 * Checks the 32-bit word sum, first over byte strings in memory and then over files, where the
 * same five bytes must give the same total.
 */
#include "temp_folder.h"
#include "word_sum.h"

#include <gtest/gtest.h>

TEST(WordSum, SumsLittleEndianWordsAndMergesAShortTail)
{
    struct Case {
        std::string bytes;
        DWORD sum;
    };
    // The lengths are explicit so that zero bytes count; in the last case 0xFFFFFFFF + 1 wraps to
    // 0.
    const std::vector<Case> cases = {
        {"", 0},
        {std::string("\x01", 1), 0x01},
        {std::string("\x01\x02\x03\x04", 4), 0x04030201},
        // The fifth byte replaces the lowest byte of the first word.
        {std::string("\x01\x02\x03\x04\x05", 5), 0x04030201u + 0x04030205u},
        {std::string("\xFF\xFF\xFF\xFF\x01\x00\x00\x00", 8), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordSum(c.bytes), c.sum) << c.bytes.size();
}

TEST(WordSum, FilesThatCannotBeReadSumToZero)
{
    TempFolder folder;
    folder.write("five.bin", std::string("\x01\x02\x03\x04\x05", 5));
    EXPECT_EQ(FileWordSum(folder.wideFile("five.bin")), 0x04030201u + 0x04030205u);
    EXPECT_EQ(FileWordSum(folder.wideFile("missing.bin")), 0u);
}
