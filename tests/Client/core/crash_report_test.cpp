/*
 * Starts a separate program that crashes in a chosen way, waits for it to end and examines what it
 * left behind: the text report ERRORLOG.TXT and the binary CRASH.DMP. ReadReport splits the report
 * into lines and rebuilds the dumped stack from its hex words, so that tests can compare layout,
 * stack content and dump with one another. Crashing in a child keeps the test process alive and
 * lets the exit code show which signal ended it. Each run gets a new temporary folder, so a file
 * found there comes from that run.
 */
#include "crash_dump_file.h"
#include "crash_report.h"
#include "process.h"
#include "temp_folder.h"
#include "textconv.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kChild = OSTREL_CRASH_CHILD;
// Uses kChild, so it must stay below it: constants of one source file are initialised in the order
// they are written.
const std::string kChildName = kChild.substr(kChild.rfind('/') + 1);

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The report goes to the user's layer, which the child keeps below its
// program folder.
std::string Layer(const std::string& folder) { return folder + "user/"; }

// Runs the child to its end; gives its exit code (128 + signal when killed).
DWORD RunChild(const std::string& folder, const std::string& mode, const std::string& layer = "")
{
    // The arguments follow the order the child expects: program folder, mode, user layer. Without
    // an explicit layer the report lands in "user/" below the program folder. A segmentation
    // fault, signal 11, comes back as 139.
    DWORD pid = 0;
    std::vector<CString> args{CString(Utf8ToWide(folder)), CString(Utf8ToWide(mode)),
                              CString(Utf8ToWide(layer.empty() ? Layer(folder) : layer))};
    EXPECT_TRUE(StartProgram(CString(Utf8ToWide(kChild)), args, &pid));
    DWORD exitCode = 0;
    EXPECT_TRUE(WaitForProcessExit(pid, 60000, &exitCode));
    return exitCode;
}

struct Report {
    std::string raw;
    std::vector<std::string> lines; // UTF-8, without their CR LF
    bool wellFormed = true;         // every line ended by CR LF, no byte-order mark
    std::string stackBytes;         // the dumped stack, from its hex words
    std::string stackChars;         // the character columns, joined

    // A line past the end reads as empty, so a report that is too short fails a comparison instead
    // of reading out of bounds. The empty string is static because a reference to it is returned.
    const std::string& Line(size_t i) const
    {
        static const std::string none;
        return i < lines.size() ? lines[i] : none;
    }
    size_t Find(const std::string& line, size_t from = 0) const
    {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i] == line)
                return i;
        return std::string::npos;
    }
};

// Reads the file as UTF-16 in the machine's byte order. An odd last byte is left out of the text
// by the halved size but still clears wellFormed.
Report ReadReport(const std::string& path)
{
    Report r;
    r.raw = ReadAll(path);
    std::u16string text(r.raw.size() / 2, u'\0');
    std::memcpy(text.data(), r.raw.data(), text.size() * 2);
    r.wellFormed = r.raw.size() % 2 == 0 && !text.empty() && text[0] != 0xFEFF;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(u"\r\n", pos);
        // Text after the last CR LF is kept as a line but marks the report as malformed: "a", CR
        // LF, "b" gives two lines and wellFormed false. Setting end to the size also ends the
        // loop.
        if (end == std::u16string::npos) {
            r.wellFormed = false;
            end = text.size();
        }
        r.lines.push_back(WideToUtf8(text.substr(pos, end - pos)));
        pos = end + 2;
    }
    // The blanks between the hex words and the characters are padding for missing words. The
    // pattern also swallows blanks that begin the character column, so stackChars serves for
    // finding text, not for counting positions.
    std::regex stackLine("0x[0-9a-f]{8,}: ((?:[0-9a-f]{8} )+) *(.*)");
    // Looks one line ahead of i, beginning with the line after the heading, and stops at the first
    // line that is not a stack line. Without a heading there is nothing to collect.
    for (size_t i = r.Find("Stack:"); i != std::string::npos && i + 1 < r.lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(r.lines[i + 1], m, stackLine))
            break;
        std::istringstream words(m[1].str());
        std::string word;
        while (words >> word) {
            unsigned long v = std::stoul(word, nullptr, 16);
            // Words are printed as numbers, so the lowest byte comes first in memory: 44434241
            // becomes the bytes 41 42 43 44.
            for (int b = 0; b < 4; ++b)
                r.stackBytes += static_cast<char>(v >> (8 * b) & 0xFF);
        }
        r.stackChars += m[2].str();
    }
    return r;
}

bool Contains(const std::string& haystack, const std::string& needle)
{
    return haystack.find(needle) != std::string::npos;
}

// Passes the length explicitly, because the high bytes of ASCII characters are zero and would
// otherwise end the string.
std::string Utf16Bytes(const std::u16string& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

TEST(CrashReport, AFaultLeavesTheReportInItsLayout)
{
    struct Case {
        const char* mode;
        int signal;
        const char* description;
        const char* module; // empty: not checked
        const char* accessLine;
    } cases[] = {
        {"write", SIGSEGV, "an Access Violation (0xc0000005) ", kChildName.c_str(),
         "Write to location 00000010 caused an access violation."},
        {"jump", SIGSEGV, "an Access Violation (0xc0000005) ", "Unknown",
         "Read from location 00001000 caused an access violation."},
        {"divide", SIGFPE, "an Integer Divide by Zero (0xc0000094) ", kChildName.c_str(), nullptr},
        {"illegal", SIGILL, "an Illegal Instruction (0xc000001d) ", kChildName.c_str(), nullptr},
        {"abort", SIGABRT, "an Unknown exception type (0x40000015) ", "", nullptr},
        {"throw", SIGABRT, "a Microsoft C++ Exception (0xe06d7363) ", "", nullptr},
        {"overflow", SIGSEGV, "a Stack Overflow (0xc00000fd) ", kChildName.c_str(), nullptr},
    };
    // Line numbers are fixed up to the context block, so a line added to or removed from the
    // report's head shifts the checks below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TempFolder folder;
        // The handler must not swallow the fault: after writing the report the child still has to
        // die by the original signal.
        EXPECT_EQ(RunChild(folder.path(), c.mode), static_cast<DWORD>(128 + c.signal));
        Report r = ReadReport(Layer(folder.path()) + "ERRORLOG.TXT");
        ASSERT_FALSE(r.lines.empty());
        EXPECT_TRUE(r.wellFormed);
        EXPECT_EQ(r.Line(0), kChildName + " caused " + c.description);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r.Line(1), m, std::regex("in module (.*) at 0033:([0-9a-f]{8,})\\.")))
            << r.Line(1);
        // The abort and throw cases end in library code, so they leave the module name open.
        if (*c.module) {
            EXPECT_EQ(m[1].str(), c.module);
        }
        EXPECT_EQ(r.Line(2), "");
        // The last digit of the seconds has to be even: 12:34:56 passes and 12:34:57 does not, so
        // the time is expected in steps of two seconds.
        EXPECT_TRUE(std::regex_match(r.Line(3), std::regex("Error occurred at \\d+/\\d+/\\d{4} "
                                                           "\\d\\d:\\d\\d:\\d[02468]\\.")))
            << r.Line(3);
        EXPECT_TRUE(std::regex_match(r.Line(4), std::regex(".*/" + kChildName + ", run by .+\\.")));
        EXPECT_TRUE(std::regex_match(r.Line(5), std::regex("Operating system:  Linux \\(\\d+\\.\\d+\\.\\d+\\)\\.")));
        EXPECT_TRUE(std::regex_match(r.Line(6), std::regex("\\d+ processor\\(s\\), type 8664\\.")));
        EXPECT_TRUE(std::regex_match(r.Line(7), std::regex("\\d+% memory in use\\.")));
        const char* memory[] = {"physical memory", "physical memory free", "paging file", "paging file free",
                                "user address space", "user address space free"};
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(std::regex_match(r.Line(8 + i), std::regex(std::string("\\d+ MBytes ") + memory[i] + "\\.")))
                << r.Line(8 + i);
        size_t context = r.Find("Context:");
        EXPECT_EQ(context, c.accessLine ? 15u : 14u);
        if (c.accessLine) {
            EXPECT_EQ(r.Line(14), c.accessLine);
        }
        std::string reg = "0x[0-9a-f]{16}";
        EXPECT_TRUE(std::regex_match(r.Line(context + 1),
                                     std::regex("RDI:    " + reg + "  RSI: " + reg + "  RAX:   " + reg)));
        EXPECT_TRUE(std::regex_match(r.Line(context + 2),
                                     std::regex("RBX:    " + reg + "  RCX: " + reg + "  RDX:   " + reg)));
        EXPECT_TRUE(std::regex_match(r.Line(context + 3),
                                     std::regex("RIP:    " + reg + "  RBP: " + reg + "  SegCs: 0x00000033")));
        EXPECT_TRUE(std::regex_match(r.Line(context + 4),
                                     std::regex("EFlags: 0x[0-9a-f]{8}  RSP: " + reg + "  SegSs: 0x[0-9a-f]{8}")));
        EXPECT_EQ(r.Line(context + 5), "");
        EXPECT_EQ(r.Line(context + 6), "Bytes at CS:EIP:");
        // Sixteen positions are required even where the code cannot be read; such a byte appears
        // as two question marks. The jump case may need this, since its instruction pointer is
        // 0x1000.
        EXPECT_TRUE(std::regex_match(r.Line(context + 7), std::regex("(([0-9a-f]{2}|\\?\\?) ){16}")));
        EXPECT_EQ(r.Line(context + 8), "");
        EXPECT_EQ(r.Line(context + 9), "Stack:");
        // The stack pointer of an overflow may lie in memory that cannot be
        // read; the dump then says so at once.
        if (std::string(c.mode) != "overflow") {
            EXPECT_GE(r.stackBytes.size(), 16u);
        }
        // A module block is addressed from its heading: path at 1, image base and size at 2, file
        // size and time at 4, version heading at 5. The line at 3 is not checked.
        size_t module = r.Find("Module 1");
        ASSERT_NE(module, std::string::npos);
        EXPECT_TRUE(Contains(r.Line(module + 1), "/"));
        EXPECT_TRUE(std::regex_match(r.Line(module + 2),
                                     std::regex("Image Base: 0x[0-9a-f]{8,}  Image Size: 0x[0-9a-f]{8,}")));
        EXPECT_TRUE(std::regex_match(r.Line(module + 4), std::regex("File Size:  \\d+ *  File Time:  .+")));
        EXPECT_EQ(r.Line(module + 5), "Version Information:");
        bool childListed = false;
        for (const auto& line : r.lines)
            childListed = childListed || line == kChild;
        EXPECT_TRUE(childListed);
        EXPECT_EQ(r.lines.back(), "===== [end of ERRORLOG.TXT] =====");
        EXPECT_EQ(r.Line(r.lines.size() - 2), "");
        EXPECT_TRUE(std::ifstream(Layer(folder.path()) + "CRASH.DMP").good());
    }
}

TEST(CrashReport, StackLinesShowFourWordsAndTheirCharacters)
{
    TempFolder folder;
    RunChild(folder.path(), "write");
    Report r = ReadReport(Layer(folder.path()) + "ERRORLOG.TXT");
    size_t stack = r.Find("Stack:");
    ASSERT_NE(stack, std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.Line(stack + 1), m, std::regex("0x[0-9a-f]{12}: (?:[0-9a-f]{8} ){4}(.*)")))
        << r.Line(stack + 1);
    // Counted after conversion to UTF-16, because a character outside ASCII takes several bytes in
    // the UTF-8 line.
    EXPECT_EQ(Utf8ToWide(m[1].str()).size(), 16u); // one character per byte
    // The dump ends at the base of the stack or after 3072 words, then an
    // empty line.
    EXPECT_LE(r.stackBytes.size(), 3072u * 4);
    // Index of the last stack line, with a partial line counted as a whole one: 40 bytes are two
    // full lines and one of 8 bytes, so it lies three lines below the heading.
    size_t last = stack + r.stackBytes.size() / 16 + (r.stackBytes.size() % 16 ? 1 : 0);
    EXPECT_EQ(r.Line(last + 1), "");
    EXPECT_TRUE(Contains(r.stackChars, "CANARY-ON-STACK")); // the child's frame is in the dump
}

TEST(CrashReport, AShortStackEndsAtItsBaseWithThePaddedLastLine)
{
    TempFolder folder;
    RunChild(folder.path(), "small stack");
    Report r = ReadReport(Layer(folder.path()) + "ERRORLOG.TXT");
    size_t stack = r.Find("Stack:");
    ASSERT_NE(stack, std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.Line(stack + 1), m, std::regex("0x([0-9a-f]{12}): .*")));
    std::uint64_t sp = std::stoull(m[1].str(), nullptr, 16);
    size_t length = r.stackBytes.size();
    ASSERT_GT(length, 0u);
    // The child's small stack is two pages of 4096 bytes, and part of it is already in use at the
    // fault, so the dump has to be shorter than 8192.
    ASSERT_LT(length, 8192u);
    EXPECT_EQ((sp + length) % 4096, 0u); // up to the base, which is a page boundary
    // Rounds up to whole lines. With a stack pointer ending in f38, 200 bytes reach the page
    // boundary; they take 13 lines, and the last holds 8 bytes, which is two words.
    size_t lines = (length + 15) / 16;
    const std::string& last = r.Line(stack + lines);
    size_t words = (length % 16) / 4;
    // A remainder of zero means that the last line is full, not empty.
    if (words == 0)
        words = 4;
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(last, parts, std::regex("0x[0-9a-f]{12}: ((?:[0-9a-f]{8} )+)(.*)"))) << last;
    EXPECT_EQ(parts[1].str().size(), words * 9);
    // Nine spaces for each missing word, then one character per byte.
    std::u16string rest = Utf8ToWide(parts[2].str());
    // Here the padding is captured too. With two words present, each printed as 9 characters, 18
    // blanks stand in for the other two and 8 characters follow, 26 in all.
    ASSERT_EQ(rest.size(), (4 - words) * 9 + words * 4) << last;
    EXPECT_EQ(rest.substr(0, (4 - words) * 9), std::u16string((4 - words) * 9, u' '));
    EXPECT_EQ(r.Line(stack + lines + 1), "");
    EXPECT_EQ(r.Line(stack + lines + 2), "Module 1");
}

TEST(CrashReport, NeverShowsThePasswordOrTheSignText)
{
    TempFolder folder;
    RunChild(folder.path(), "write");
    Report r = ReadReport(Layer(folder.path()) + "ERRORLOG.TXT");
    std::string dump = ReadAll(Layer(folder.path()) + "CRASH.DMP");
    // Without this check an empty dump would pass every search for a missing secret below.
    ASSERT_FALSE(r.stackBytes.empty());
    std::u16string password = u"hunter2\u79d8\u5bc6";
    std::u16string sign = u"\u4eca\u5929\u5fc3\u60c5 sign line";
    // The same texts and the same three encodings that the child copies onto its stack before it
    // faults; a change to either side has to be made in both.
    const std::string secrets[] = {
        Utf16Bytes(password), WideToUtf8(password), WideToAnsi(password),
        Utf16Bytes(sign),     WideToUtf8(sign),     WideToAnsi(sign),
    };
    // The rebuilt bytes reveal a secret spelled out in the hex words, which a search of the raw
    // report would miss. The character columns are searched separately, since they are text split
    // over lines of 16 bytes.
    for (const std::string& secret : secrets) {
        EXPECT_FALSE(Contains(r.stackBytes, secret));
        EXPECT_FALSE(Contains(r.raw, secret));
        EXPECT_FALSE(Contains(dump, secret));
    }
    EXPECT_FALSE(Contains(r.stackChars, "hunter2"));
    EXPECT_FALSE(Contains(r.stackChars, "sign line"));
    EXPECT_TRUE(Contains(r.stackChars, "*********")); // they were there, masked
}

TEST(CrashReport, TheDumpHoldsRegistersStackAndImages)
{
    TempFolder folder;
    RunChild(folder.path(), "write");
    Report r = ReadReport(Layer(folder.path()) + "ERRORLOG.TXT");
    std::string d = ReadAll(Layer(folder.path()) + "CRASH.DMP");
    // Covers the 40-byte header, 23 registers of 8 bytes and the stack's address and length, 240
    // bytes together, so the fixed offsets below can be read.
    ASSERT_GE(d.size(), 40u + 23 * 8 + 16);
    // Copies the value out instead of casting the pointer, because fields after the
    // variable-length parts need not be aligned.
    auto u32 = [&](size_t at) {
        DWORD v;
        std::memcpy(&v, d.data() + at, 4);
        return v;
    };
    auto u64 = [&](size_t at) {
        std::uint64_t v;
        std::memcpy(&v, d.data() + at, 8);
        return v;
    };
    EXPECT_EQ(d.substr(0, 8), "CRASHDMP");
    EXPECT_EQ(u32(8), kCrashDumpVersion);
    EXPECT_EQ(u32(12), static_cast<DWORD>(SIGSEGV));
    EXPECT_EQ(u32(20), 0xC0000005u);
    EXPECT_EQ(u64(24), 0x10u);
    ASSERT_EQ(u32(32), 23u);
    size_t stackAt = 40 + 23 * 8;
    std::uint64_t rsp = u64(40 + 8 * 15); // REG_RSP
    EXPECT_EQ(u64(stackAt), rsp);
    std::uint64_t length = u64(stackAt + 8);
    EXPECT_EQ(length, r.stackBytes.size());
    // Both files must show the same stack, byte for byte, including whatever was masked in it.
    EXPECT_EQ(d.substr(stackAt + 16, length), r.stackBytes);
    size_t images = stackAt + 16 + length;
    ASSERT_GE(d.size(), images + 4);
    DWORD count = u32(images);
    EXPECT_GT(count, 1u);
    size_t at = images + 4;
    bool childListed = false;
    // An image entry has 18 fixed bytes, the last two being the path length, followed by the path.
    // The size test keeps a wrong count from reading past the file.
    for (DWORD i = 0; i < count && at + 18 <= d.size(); ++i) {
        WORD pathLength;
        std::memcpy(&pathLength, d.data() + at + 16, 2);
        childListed = childListed || d.substr(at + 18, pathLength) == kChild;
        at += 18 + pathLength;
    }
    // Landing exactly on the end shows that the count and the path lengths add up and that nothing
    // follows the list.
    EXPECT_EQ(at, d.size());
    EXPECT_TRUE(childListed);
}

TEST(CrashReport, TheReporterStartsOnlyWhenItIsInTheProgramFolder)
{
    // The reporter outlives the crashed child: adopted by this process, it
    // can be waited for, so its absence is known rather than guessed.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (bool present : {true, false}) {
        SCOPED_TRACE(present);
        TempFolder folder;
        if (present) {
            // The link makes the child program its own reporter: started under this name, it
            // writes down its arguments instead of crashing.
            ASSERT_EQ(symlink(kChild.c_str(), (folder.path() + "XCrashReport").c_str()), 0);
        }
        RunChild(folder.path(), "write");
        int adopted = 0;
        // Blocks until no child is left, so the reporter has finished its argument file before it
        // is read. A count of 1 relies on RunChild having already collected the crashed child.
        while (waitpid(-1, nullptr, 0) > 0)
            ++adopted;
        EXPECT_EQ(adopted, present ? 1 : 0);
        std::string args = Layer(folder.path()) + "reporter_args.txt";
        if (present)
            EXPECT_EQ(ReadAll(args), Layer(folder.path()) + "ERRORLOG.TXT\n" + Layer(folder.path()) + "CRASH.DMP\n");
        else
            EXPECT_FALSE(std::ifstream(args).good());
    }
    // The setting belongs to the whole process, so it is undone for the tests that follow.
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST(CrashReport, TwoThreadsFaultingGiveOneWholeReport)
{
    TempFolder folder;
    // Either thread may fault first, so the checks are limited to what holds in both orders: the
    // signal, intact line ends and the closing line. Interleaved or cut-off writing would break
    // the last two.
    EXPECT_EQ(RunChild(folder.path(), "threads"), static_cast<DWORD>(128 + SIGSEGV));
    Report r = ReadReport(Layer(folder.path()) + "ERRORLOG.TXT");
    EXPECT_TRUE(r.wellFormed);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back(), "===== [end of ERRORLOG.TXT] =====");
}

TEST(CrashReport, AFolderThatCannotTakeTheReportLeavesTheFaultAsItWas)
{
    TempFolder folder;
    folder.write("file", "not a folder");
    // "file" is an ordinary file, so no folder can be created below it. The failed report must not
    // change how the child dies.
    const std::string unmakeable = folder.path() + "file/user/";
    EXPECT_EQ(RunChild(folder.path(), "write", unmakeable), static_cast<DWORD>(128 + SIGSEGV));
    struct stat st;
    EXPECT_NE(stat((unmakeable + "ERRORLOG.TXT").c_str(), &st), 0);
}

} // namespace
