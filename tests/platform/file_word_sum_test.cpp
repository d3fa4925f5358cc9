#include "file_word_sum.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

struct SumCase {
    std::string bytes;
    DWORD sum;
};

const SumCase kCases[] = {
    {"", 0},
    {"\x01", 0x00000001},
    {"\x01\x02\x03", 0x00030201},
    {"\x01\x02\x03\x04", 0x04030201},
    // The short tail keeps the high bytes of the word before it.
    {"\x01\x02\x03\x04\x05", 0x04030201u + 0x04030205u},
    {"\x01\x02\x03\x04\x05\x06\x07", 0x04030201u + 0x04070605u},
    {std::string("\xFF\xFF\xFF\xFF\x01\x00\x00\x00", 8), 0}, // wraps modulo 2^32
    {std::string("\x00\x00\x00\x80\x00\x00\x00\x80", 8), 0},
};

} // namespace

TEST(FileWordSum, SumsLittleEndianWordsWithTheTailOverTheLastWord)
{
    EXPECT_EQ(WordSum("\x01\x02\x03\x04\x05"), 0x08060406u);
    for (const auto& c : kCases)
        EXPECT_EQ(WordSum(c.bytes), c.sum) << testing::PrintToString(c.bytes);
}

TEST(FileWordSum, AFileSumsLikeItsBytesAcrossReadBoundaries)
{
    TempFolder dir;
    for (const auto& c : kCases) {
        dir.write("f", c.bytes);
        EXPECT_EQ(FileWordSum(dir.wideFile("f")), c.sum);
    }
    // Longer than one read buffer, with a tail of 3.
    std::string big(65536 * 2 + 3, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + 3);
    dir.write("big", big);
    EXPECT_EQ(FileWordSum(dir.wideFile("big")), WordSum(big));
    EXPECT_EQ(FileWordSum(dir.wideFile("missing")), 0u);
    EXPECT_EQ(FileWordSum(dir.wide()), 0u); // a folder reads as nothing
}
