/*
 * Checks three decisions about program files: whether a file counts as one that can run, whether a
 * publisher's signature covers it, and how the text of a detached signature is read. The files are
 * real ones in a temporary folder, and keys and signatures come from signers made in the test. For
 * signatures, one accepted input is followed by variants wrong in a single respect, so a refusal
 * has one cause.
 */
#include "code_signature.h"
#include "program_files.h"

#include "temp_folder.h"
#include "test_signer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(CodeSignature, FilesThatCanRunAreKnownByNameByWhatTheyReplaceOrByContent)
{
    TempFolder dir;
    // The literal is split because a hex escape takes in every hex digit that follows, and the E
    // of ELF is one.
    dir.write("elf", "\x7f" "ELF\x02\x01");
    dir.write("script", "#!/bin/sh\necho\n");
    dir.write("text", "echo owned\n");
    dir.write("installed-program", "echo old\n");
    ::chmod(dir.file("installed-program").c_str(), 0755);
    // ELF content, but no exec bit after the chmod, so a case that uses it rests on what the
    // replaced file holds and not on its mode.
    dir.write("installed-elf", "\x7f" "ELF old");
    ::chmod(dir.file("installed-elf").c_str(), 0644);
    dir.write("installed-data", "old picture");
    struct Case {
        const char16_t* name;
        const char* bytes;     // the new file
        const char* installed; // the file it replaces, null: none
        bool runs;
    };
    // Letter case does not matter for names. The .so ending may carry a version, as in libx.so.6,
    // but needs a name before it: "/.so" does not count, nor does "/so.txt".
    const Case cases[] = {
        {u"/Lanmoor", "text", nullptr, true}, // a program of the folder, whatever it holds
        {u"/sub/update", "text", nullptr, true},
        {u"/TAMBOR", "text", nullptr, true},
        {u"/Lanmoor.exe", "text", nullptr, true},
        {u"/Carrow.DLL", "text", nullptr, true},
        {u"/libPellow.so", "text", nullptr, true},
        {u"/libx.so.6", "text", nullptr, true},
        {u"/start.sh", "text", nullptr, true},
        {u"/Ostrel.desktop", "text", nullptr, true},
        {u"/tool.py", "text", nullptr, true},
        {u"/run", "script", nullptr, true}, // by content
        {u"/data.bin", "elf", nullptr, true},
        {u"/notes", "text", "installed-program", true}, // replaces something with an exec bit
        {u"/notes", "text", "installed-elf", true},     // or a program without one
        {u"/gift.png", "text", "installed-data", false},
        {u"/readme.txt", "text", nullptr, false},
        {u"/so.txt", "text", nullptr, false},
        {u"/.so", "text", nullptr, false},
        {u"/missing", "none", nullptr, false},
    };
    // "absent" and "none" are never written, so they stand for no file to replace and for a new
    // file that cannot be read.
    for (const Case& c : cases)
        EXPECT_EQ(CanRun(c.name, dir.file(c.bytes), c.installed ? dir.file(c.installed) : dir.file("absent")), c.runs)
            << testing::PrintToString(std::u16string(c.name)) << " " << c.bytes;
}

TEST(CodeSignature, OnlyThePublishersSignatureOfTheSameNameVersionAndBytesCounts)
{
    TempFolder dir;
    fake::TestSigner publisher, someoneElse;
    const std::string bytes = "\x7f" "ELF program bytes";
    dir.write("prog", bytes);
    const std::string signature = publisher.SignFileHex("/Lanmoor", 7, bytes);
    const std::string key = publisher.PublicKeyHex();
    // The accepted call matters as much as the refusals: without it, a check that always says no
    // would pass the table below.
    EXPECT_TRUE(HasPublisherSignature(dir.file("prog"), "/Lanmoor", 7, signature, key));
    struct Case {
        const char* what;
        std::string path, name;
        DWORD version;
        std::string signature, key;
    };
    // Cutting two hex digits makes a value one byte short. "zz" takes the place of two digits
    // instead, so the length stays right and just the characters are wrong.
    const Case refused[] = {
        {"another signer", dir.file("prog"), "/Lanmoor", 7, someoneElse.SignFileHex("/Lanmoor", 7, bytes), key},
        {"other bytes", dir.file("prog"), "/Lanmoor", 7, publisher.SignFileHex("/Lanmoor", 7, "other"), key},
        {"another name", dir.file("prog"), "/libCarrow.so", 7, signature, key},
        {"another version", dir.file("prog"), "/Lanmoor", 6, signature, key},
        {"no key", dir.file("prog"), "/Lanmoor", 7, signature, ""},
        {"a short key", dir.file("prog"), "/Lanmoor", 7, signature, key.substr(2)},
        {"no signature", dir.file("prog"), "/Lanmoor", 7, "", key},
        {"a short signature", dir.file("prog"), "/Lanmoor", 7, signature.substr(2), key},
        {"not hex", dir.file("prog"), "/Lanmoor", 7, "zz" + signature.substr(2), key},
        {"no file", dir.file("missing"), "/Lanmoor", 7, signature, key},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(HasPublisherSignature(c.path, c.name, c.version, c.signature, c.key)) << c.what;
}

TEST(CodeSignature, ADetachedSignatureNamesItsVersion)
{
    DetachedSignature s;
    // The largest 32-bit value must be accepted, while 4294967296 in the list below must be
    // refused rather than wrap to 0. Lines may end in CR LF or in LF alone.
    ASSERT_TRUE(ParseDetachedSignature("version=4294967295\r\nsignature=abcd\n", s));
    EXPECT_EQ(s.version, 4294967295u);
    EXPECT_EQ(s.signatureHex, "abcd");
    for (const char* bad : {"signature=abcd\n", "version=3\n", "version=4294967296\nsignature=ab",
                            "version=-1\nsignature=ab", "version=\nsignature=ab", "version=3\nsignature="})
        EXPECT_FALSE(ParseDetachedSignature(bad, s)) << bad;
}
