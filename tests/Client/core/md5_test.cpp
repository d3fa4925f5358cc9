/*
 * Checks the MD5 functions against known digests. Each input passes through Md5Init, Md5Update and
 * Md5Final twice, once whole and once in small pieces, and both ways must give the same digest.
 */
#include "md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(const BYTE digest[16])
{
    std::string out;
    // Two digits and the terminator that snprintf adds.
    char pair[3];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        out += pair;
    }
    return out;
}

std::string DigestInChunks(const std::string& input, size_t chunk)
{
    Md5Context context;
    Md5Init(&context);
    // The chunk must be above 0 or the loop would not advance. Empty input skips the loop, so
    // Md5Final then runs without any update.
    for (size_t i = 0; i < input.size(); i += chunk)
        Md5Update(&context, input.data() + i, std::min(chunk, input.size() - i));
    BYTE digest[16];
    Md5Final(digest, &context);
    return Hex(digest);
}

} // namespace

// The test suite of RFC 1321, fed whole and in uneven pieces.
TEST(Md5, MatchesTheRfc1321TestSuite)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, expected] : cases) {
        // The added 1 keeps the chunk above 0 for the empty input.
        EXPECT_EQ(DigestInChunks(input, input.size() + 1), expected) << '"' << input << '"';
        // 7 does not divide the block size of 64, so in the 80-character input the piece of bytes
        // 63 to 69 crosses a block boundary.
        EXPECT_EQ(DigestInChunks(input, 7), expected) << '"' << input << "\" in pieces";
    }
}
