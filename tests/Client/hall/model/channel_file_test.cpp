// The channel file: what it keeps, and the damaged files it refuses.
#include "channel_file.h"
#include "channel_record_texts.h"
#include "channel_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

// Builds the 8 bytes that open a channel file: the record count, then the record size, both in the
// machine's byte order. The values are signed so that a test can write a negative count.
std::string Header(int32_t count, int32_t size)
{
    std::string out(8, '\0');
    std::memcpy(out.data(), &count, 4);
    std::memcpy(out.data() + 4, &size, 4);
    return out;
}

TEST(ChannelFile, KeepsTheRecordsByteForByte)
{
    std::vector<HallChannelRecord> records = {Channel(1, u"热门频道", 1, 3, true, u"http://127.0.0.1/c1"),
                                              Channel(11, u"新人", 2, 1, true)};
    const std::string bytes = SerializeChannelFile(records);
    // 8 header bytes and two records of 336 make 680. A changed record layout shows up here first.
    ASSERT_EQ(bytes.size(), 8u + 2 * 336);
    EXPECT_EQ(bytes.substr(0, 8), Header(2, 336));
    auto back = ParseChannelFile(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ(std::memcmp(back->data(), records.data(), 2 * 336), 0);
}

TEST(ChannelFile, RefusesDamagedHeaders)
{
    // One full record follows most of the headers below, so they are refused for what the header
    // says and not for a missing body.
    const std::string oneRecord(336, 'x');
    // The last case guards the size check: 0x7FFFFFFF * 336 wraps to -336 in 32 bits, which would
    // pass as smaller than the data at hand.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"shorter than the header", std::string(7, '\0')},
        {"record size 192", Header(1, 192) + oneRecord},
        {"negative count", Header(-1, 336) + oneRecord},
        {"more records than bytes", Header(2, 336) + oneRecord},
        {"a count that would wrap the size", Header(0x7FFFFFFF, 336) + oneRecord},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ParseChannelFile(c.bytes)) << c.what;
    // Zero records is a valid file: the result holds an empty list, which differs from the empty
    // result of a refusal.
    EXPECT_TRUE(ParseChannelFile(Header(0, 336)));
}

TEST(ChannelFile, SavesNothingForAnEmptyListAndLoadsWhatItSaved)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("chnl_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const CString path(dir.u16string() + u"/ChnlInfo.dat");
    EXPECT_FALSE(SaveChannelFile(path, {}));
    EXPECT_FALSE(std::filesystem::exists(dir / "ChnlInfo.dat"));
    // Loading a file that does not exist gives an empty list, not an error.
    EXPECT_TRUE(LoadChannelFile(path).empty());
    ASSERT_TRUE(SaveChannelFile(path, {Channel(2, u"音乐频道", 1, 3)}));
    auto loaded = LoadChannelFile(path);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(ChannelName(loaded[0]), u"音乐频道");
    std::filesystem::remove_all(dir);
}

TEST(ChannelRecordTexts, StopAtTheEndOfTheirFields)
{
    HallChannelRecord r{};
    // Every character of the field is filled, leaving no terminator, so the reader has to stop at
    // the field's length: 32 for the name, 128 for the address.
    std::fill(std::begin(r.name), std::end(r.name), u'名');
    r.tag74 = 'X'; // what follows the name must not join it
    std::fill(std::begin(r.text), std::end(r.text), u'u');
    r.tag79 = 0x41;
    EXPECT_EQ(ChannelName(r).GetLength(), 32);
    EXPECT_EQ(ChannelPageUrl(r).GetLength(), 128);
    // The field was full before, so this also shows that a short name ends at its terminator and
    // not at the old characters behind it.
    WideCopy(r.name, 32, u"短");
    EXPECT_EQ(ChannelName(r), u"短");
}

} // namespace
