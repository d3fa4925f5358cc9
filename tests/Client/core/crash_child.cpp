// A program that crashes on purpose, for the crash report's tests:
//   crash_child <program folder> <mode>
// It keeps the member's password and sign text in the global data object
// and copies of them on its stack, installs the crash handler and faults as
// the mode says. Started under the crash reporter's name, it records the
// arguments it got in reporter_args.txt next to them instead.
#include "crash_report.h"
#include "global_data.h"
#include "paths.h"
#include "textconv.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr char16_t kPassword[] = u"hunter2\u79d8\u5bc6";               // "hunter2秘密"
constexpr char16_t kSignText[] = u"\u4eca\u5929\u5fc3\u60c5 sign line"; // "今天心情 sign line"

// The address comes from outside the compiler's sight, so that it neither
// warns nor folds the fault away.
volatile std::uintptr_t g_lowAddress = 0x10;

[[gnu::noinline, gnu::no_sanitize("address", "undefined")]] void WriteToLowAddress()
{
    *reinterpret_cast<volatile int*>(g_lowAddress) = 1;
}

[[gnu::noinline]] void CrashWithSecretsOnStack()
{
    // What the client's own code leaves on a stack: the texts as the window
    // shows them, as they go to the wire and as the record keeps them.
    volatile char canary[16] = "CANARY-ON-STACK";
    std::u16string wide = kPassword;
    std::string utf8 = WideToUtf8(kPassword);
    std::string gbk = WideToAnsi(kPassword);
    std::string signGbk = WideToAnsi(kSignText);
    std::u16string signWide = kSignText;
    volatile char copies[6][64] = {};
    std::memcpy(const_cast<char*>(copies[0]), wide.data(), wide.size() * 2);
    std::memcpy(const_cast<char*>(copies[1]), utf8.data(), utf8.size());
    std::memcpy(const_cast<char*>(copies[2]), gbk.data(), gbk.size());
    std::memcpy(const_cast<char*>(copies[3]), signGbk.data(), signGbk.size());
    std::memcpy(const_cast<char*>(copies[4]), signWide.data(), signWide.size() * 2);
    std::string signUtf8 = WideToUtf8(kSignText);
    std::memcpy(const_cast<char*>(copies[5]), signUtf8.data(), signUtf8.size());
    WriteToLowAddress();
    (void)canary[0];
    (void)copies[0][0];
}

volatile bool g_forever = true;

[[gnu::noinline, gnu::no_sanitize("address", "undefined")]] int Recurse(int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return (g_forever ? Recurse(depth + 1) : 0) + frame[0];
}

[[gnu::no_sanitize("address", "undefined")]] void JumpOutsideEveryModule()
{
    auto target = reinterpret_cast<void (*)()>(std::uintptr_t{0x1000});
    target();
}

// Faults on a stack of two pages between pages that cannot be touched, so
// that the dump reaches the stack's base.
void FaultOnASmallStack()
{
    constexpr size_t page = 4096;
    char* area = static_cast<char*>(mmap(nullptr, 4 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(area + page, 2 * page, PROT_READ | PROT_WRITE);
    static ucontext_t caller, small;
    getcontext(&small);
    small.uc_stack.ss_sp = area + page;
    small.uc_stack.ss_size = 2 * page;
    small.uc_link = &caller;
    makecontext(&small, WriteToLowAddress, 0);
    swapcontext(&caller, &small);
}

void RecordReporterArguments(int argc, char** argv)
{
    std::string folder = argc > 1 ? argv[1] : "";
    folder = folder.substr(0, folder.rfind('/') + 1);
    std::ofstream out(folder + "reporter_args.txt");
    for (int i = 1; i < argc; ++i)
        out << argv[i] << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    std::string self = argv[0];
    if (self.substr(self.rfind('/') + 1).rfind("XCrashReport", 0) == 0) {
        RecordReporterArguments(argc, argv);
        return 0;
    }
    if (argc < 4)
        return 2;
    SetAppPathOverride(CString(Utf8ToWide(argv[1])));
    SetUserLayerOverride(argv[3]);
    g_GlobalData.LastAccount.password = kPassword;
    std::string sign = WideToAnsi(kSignText);
    std::strncpy(g_GlobalData.CurrentUser.signText, sign.c_str(), sizeof g_GlobalData.CurrentUser.signText - 1);
    if (!InstallCrashHandler())
        return 3;

    std::string mode = argv[2];
    if (mode == "write") {
        CrashWithSecretsOnStack();
    } else if (mode == "divide") {
        asm volatile("xor %%ecx, %%ecx\n\tcltd\n\tidivl %%ecx" ::: "eax", "ecx", "edx");
    } else if (mode == "illegal") {
        asm volatile("ud2");
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "throw") {
        throw std::runtime_error("nobody catches this");
    } else if (mode == "jump") {
        JumpOutsideEveryModule();
    } else if (mode == "overflow") {
        return Recurse(0);
    } else if (mode == "small stack") {
        FaultOnASmallStack();
    } else if (mode == "threads") {
        std::thread other([] { WriteToLowAddress(); });
        WriteToLowAddress();
        other.join();
    }
    return 0;
}
