#include "code_signature.h"

#include "temp_folder.h"
#include "test_signer.h"

#include <gtest/gtest.h>

TEST(CodeSignature, ProgramsAreKnownByNameOrContent)
{
    TempFolder dir;
    dir.write("elf", "\x7f" "ELF\x02\x01");
    dir.write("script", "#!/bin/sh\necho\n");
    dir.write("png", "\x89PNG");
    const std::pair<const char16_t*, bool> byName[] = {
        {u"/Lanmoor.exe", true}, {u"/Carrow.DLL", true}, {u"/libPellow.so", true}, {u"/libx.so.6", true},
        {u"/gift.png", false},   {u"/readme.txt", false}, {u"/so.txt", false},
    };
    for (const auto& [name, program] : byName)
        EXPECT_EQ(IsProgramFile(name, dir.file("png")), program) << testing::PrintToString(std::u16string(name));
    EXPECT_TRUE(IsProgramFile(u"/Lanmoor", dir.file("elf")));
    EXPECT_TRUE(IsProgramFile(u"/run", dir.file("script")));
    EXPECT_FALSE(IsProgramFile(u"/missing", dir.file("none")));
}

TEST(CodeSignature, OnlyThePublishersSignatureOverTheSameBytesCounts)
{
    TempFolder dir;
    fake::TestSigner publisher, someoneElse;
    dir.write("prog", "\x7f" "ELF program bytes");
    std::string signature = publisher.SignHex("\x7f" "ELF program bytes");
    std::string key = publisher.PublicKeyHex();
    EXPECT_TRUE(HasPublisherSignature(dir.file("prog"), signature, key));
    EXPECT_FALSE(HasPublisherSignature(dir.file("prog"), someoneElse.SignHex("\x7f" "ELF program bytes"), key));
    EXPECT_FALSE(HasPublisherSignature(dir.file("prog"), publisher.SignHex("other bytes"), key));
    EXPECT_FALSE(HasPublisherSignature(dir.file("prog"), signature, ""));
    EXPECT_FALSE(HasPublisherSignature(dir.file("prog"), "", key));
    EXPECT_FALSE(HasPublisherSignature(dir.file("prog"), signature.substr(2), key));
    EXPECT_FALSE(HasPublisherSignature(dir.file("prog"), "zz" + signature.substr(2), key));
    EXPECT_FALSE(HasPublisherSignature(dir.file("missing"), signature, key));
}
