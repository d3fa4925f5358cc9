/*
 * Checks the DES block cipher, the text functions built on blocks of 8 bytes, and the conversion
 * between bytes and hexadecimal digits. The text functions work in the caller's buffer and return
 * the new length. The hexadecimal functions take the room through the capacity argument and return
 * the amount written in it.
 */
#include "des_cipher.h"
#include "password_cipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(DesCipher, MatchesThePublishedVector)
{
    const BYTE key[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    const BYTE plain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    const BYTE expected[8] = {0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05};
    const CDesCipher cipher(key);
    BYTE block[8];
    cipher.EncryptBlock(plain, block);
    EXPECT_EQ(0, std::memcmp(block, expected, 8));
    // Input and output are the same array, so the cipher must not overwrite bytes it still has to
    // read.
    cipher.DecryptBlock(block, block);
    EXPECT_EQ(0, std::memcmp(block, plain, 8));
}

TEST(DesCipher, IgnoresKeyParityBits)
{
    const BYTE key[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    BYTE flipped[8];
    // Flips the lowest bit of each byte, which DES sets aside for parity, so both keys must
    // encrypt alike.
    for (int i = 0; i < 8; ++i)
        flipped[i] = static_cast<BYTE>(key[i] ^ 1);
    const BYTE plain[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    BYTE a[8], b[8];
    CDesCipher(key).EncryptBlock(plain, a);
    CDesCipher(flipped).EncryptBlock(plain, b);
    EXPECT_EQ(0, std::memcmp(a, b, 8));
}

TEST(DesText, PadsToOneMoreBlockAndReadsBack)
{
    for (int length : {0, 1, 7, 8, 9, 56, 127}) {
        // 127 bytes encrypt to (127 / 8 + 1) * 8 = 128, which fills this buffer exactly.
        std::vector<BYTE> buffer(128, 0);
        for (int i = 0; i < length; ++i)
            buffer[i] = static_cast<BYTE>('a' + i % 26);
        const std::vector<BYTE> plain(buffer.begin(), buffer.begin() + length);
        const int cipherLength = DesEncryptText(buffer.data(), length);
        // A length that is a multiple of 8 still gains a whole block: 7 gives 8, but 8 gives 16.
        // Callers need room for that.
        EXPECT_EQ(cipherLength, (length / 8 + 1) * 8) << length;
        EXPECT_EQ(DesDecryptText(buffer.data(), cipherLength), length) << length;
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), buffer.begin())) << length;
    }
}

TEST(DesText, DropsALastBlockWithABadTailLength)
{
    // Plaintext byte 15 is '9' (above 7): cut after two blocks, the second one
    // deciphers to a tail length that cannot be.
    BYTE buffer[24];
    std::memcpy(buffer, "ABCDEFGH12345679", 16);
    ASSERT_EQ(DesEncryptText(buffer, 16), 24);
    // The second block is dropped whole and the first one kept, which leaves 8 bytes.
    EXPECT_EQ(DesDecryptText(buffer, 16), 8);
    EXPECT_EQ(0, std::memcmp(buffer, "ABCDEFGH", 8));
}

TEST(DesText, IgnoresARaggedTailAndMissingInput)
{
    BYTE buffer[16] = {'x', 'y'};
    ASSERT_EQ(DesEncryptText(buffer, 2), 8);
    buffer[8] = 0x55; // a stray byte after the last whole block
    // 9 bytes hold one whole block, so the stray byte is ignored; 7 bytes hold none, so the result
    // is 0.
    EXPECT_EQ(DesDecryptText(buffer, 9), 2);
    EXPECT_EQ(DesDecryptText(buffer, 7), 0);
    EXPECT_EQ(DesEncryptText(nullptr, 4), 0);
    EXPECT_EQ(DesDecryptText(nullptr, 8), 0);
}

TEST(HexForm, BytesToHexWritesWholeBytesWithinCapacity)
{
    const BYTE bytes[3] = {0x0F, 0xA0, 0x5C};
    char text[8] = {};
    int capacity = 8;
    BytesToHex(bytes, 3, text, &capacity);
    EXPECT_EQ(capacity, 6);
    EXPECT_EQ(std::string(text, 6), "0FA05C");

    std::memset(text, '#', sizeof text);
    // Room for 5 digits fits two whole bytes, so 4 are written. The fifth character stays as it
    // was, which also shows that no terminator is added.
    capacity = 5;
    BytesToHex(bytes, 3, text, &capacity);
    EXPECT_EQ(capacity, 4);
    EXPECT_EQ(std::string(text, 5), "0FA0#");

    capacity = 8;
    BytesToHex(bytes, 0, text, &capacity);
    EXPECT_EQ(capacity, 0);
}

TEST(HexForm, HexTextToBytesReadsEitherCaseWithinCapacity)
{
    BYTE bytes[4] = {};
    int capacity = 4;
    HexTextToBytes("0fA05c", 6, bytes, &capacity);
    EXPECT_EQ(capacity, 3);
    EXPECT_EQ(bytes[0], 0x0F);
    EXPECT_EQ(bytes[1], 0xA0);
    EXPECT_EQ(bytes[2], 0x5C);

    BYTE small[2] = {};
    // Ten digits would make 5 bytes; the conversion stops once the 2 bytes of room are filled.
    capacity = 2;
    HexTextToBytes("0102030405", 10, small, &capacity);
    EXPECT_EQ(capacity, 2);
    EXPECT_EQ(small[1], 0x02);
}
