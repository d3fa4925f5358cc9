/*
 * Catches the fatal signals, writes a text report and a binary dump, starts the reporter program
 * and then lets the signal take its default course. InstallCrashHandler has to run first, since it
 * fills the static paths and buffers that a handler could not build without the heap. HandleSignal
 * then passes the first crash to RecordExceptionInfo, which loads the mappings and the secrets
 * before anything is looked up or masked. Both output files use the same masked stack copy. Other
 * crashing threads wait on g_reportDone meanwhile.
 */
#include "crash_report.h"

#include "crash_dump_file.h"
#include "crash_exception.h"
#include "crash_memory.h"
#include "crash_secrets.h"
#include "crash_system_info.h"
#include "crash_text.h"
#include "paths.h"
#include "textconv.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#if !defined(__x86_64__)
#error "The crash report reads x86-64 registers."
#endif

extern char** environ;

namespace {

constexpr const char* kErrorLogName = "ERRORLOG.TXT";
constexpr const char* kDumpName = "CRASH.DMP";
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Words are 4 bytes here, so at most 12288 bytes of stack are kept.
constexpr size_t kMaxStackWords = 3072;
// A fault this close to the stack pointer ran out of stack.
constexpr std::uintptr_t kStackOverflowReach = 64 * 1024;

constexpr size_t kPathBytes = 4096;
char g_errorLogPath[kPathBytes];
char g_dumpPath[kPathBytes];
// Two candidate names for the reporter, tried in order: with the suffix and without it.
char g_reporterPaths[2][kPathBytes];

// Big enough for the handler's own frames, also in a sanitizer build.
alignas(16) char g_alternateStack[256 * 1024];

// Thread id of the reporter, 0 while nothing has crashed. It is never set back, so a process
// reports once.
std::atomic<long> g_reportingThread{0};
// Also set when the report file cannot be created, or waiting threads would sit out their whole
// time limit.
std::atomic<bool> g_reportDone{false};
std::atomic<bool> g_terminating{false};
std::terminate_handler g_previousTerminate = nullptr;

BYTE g_stack[kMaxStackWords * 4];
CCrashSecrets g_secrets;

// A path longer than 4095 bytes is cut; the result is terminated either way.
void CopyPath(char* out, const std::string& path)
{
    size_t n = path.size() < kPathBytes - 1 ? path.size() : kPathBytes - 1;
    std::memcpy(out, path.data(), n);
    out[n] = 0;
}

void Debug(const char* text) { [[maybe_unused]] ssize_t n = write(STDERR_FILENO, text, std::strlen(text)); }

const char* FileName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The flag is set before anything can abort, so that the SIGABRT handler can tell std::terminate
// from a plain abort(). The final abort covers a missing previous handler or one that returns.
void OnTerminate()
{
    g_terminating = true;
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

void WriteRegisters(const greg_t* r)
{
    // The kernel packs four 16-bit selectors into this one register slot: CS is the lowest, SS the
    // highest.
    unsigned cs = static_cast<unsigned>(r[REG_CSGSFS] & 0xFFFF);
    unsigned ss = static_cast<unsigned>((r[REG_CSGSFS] >> 48) & 0xFFFF);
    crash_text::Add(u"Context:\r\n");
    crash_text::Add(u"RDI:    0x%016lx  RSI: 0x%016lx  RAX:   0x%016lx\r\n", r[REG_RDI], r[REG_RSI], r[REG_RAX]);
    crash_text::Add(u"RBX:    0x%016lx  RCX: 0x%016lx  RDX:   0x%016lx\r\n", r[REG_RBX], r[REG_RCX], r[REG_RDX]);
    crash_text::Add(u"RIP:    0x%016lx  RBP: 0x%016lx  SegCs: 0x%08x\r\n", r[REG_RIP], r[REG_RBP], cs);
    crash_text::Add(u"EFlags: 0x%08x  RSP: 0x%016lx  SegSs: 0x%08x\r\n", static_cast<unsigned>(r[REG_EFL]),
                    r[REG_RSP], ss);
}

void WriteCodeBytes(std::uintptr_t address)
{
    crash_text::Add(u"\r\nBytes at CS:EIP:\r\n");
    BYTE code[16];
    size_t got = crash_memory::SafeRead(code, address, sizeof code);
    for (size_t i = 0; i < sizeof code; ++i) {
        if (i < got)
            crash_text::Add(u"%02x ", code[i]);
        else
            crash_text::Add(u"?? ");
    }
}

// Copies the stack from the stack pointer up to its base (at most 3072
// words) and masks the secrets in the copy; gives the bytes copied and
// whether the copy stopped early at memory that cannot be read.
size_t CopyStack(std::uintptr_t sp, bool& cut)
{
    // Start with the full buffer size and shorten it to the end of the mapping that holds sp. With
    // 256 bytes left above sp, wanted is 256. If no mapping is found, SafeRead still stops at the
    // first unreadable byte.
    std::uintptr_t base = sp + sizeof g_stack;
    crash_memory::Mapping m;
    if (crash_memory::Find(sp, m) && m.end < base)
        base = m.end;
    size_t wanted = base - sp;
    size_t got = crash_memory::SafeRead(g_stack, sp, wanted) & ~size_t{3};
    cut = got < wanted;
    // Masking must come before anyone uses g_stack, because WriteStack and WriteCrashDump both
    // read it as it stands.
    g_secrets.Mask(g_stack, got);
    return got;
}

void WriteStack(std::uintptr_t sp, size_t length, bool cut)
{
    crash_text::Add(u"\r\n\r\nStack:\r\n");
    for (size_t line = 0; line < length; line += 16) {
        // The last line may be short: a length of 40 gives lines of 4, 4 and 2 words.
        size_t words = (length - line) / 4 < 4 ? (length - line) / 4 : 4;
        crash_text::Add(u"0x%08lx: ", static_cast<unsigned long>(sp + line));
        for (size_t w = 0; w < words; ++w) {
            DWORD value;
            std::memcpy(&value, g_stack + line + w * 4, 4);
            crash_text::Add(u"%08x ", value);
        }
        // Nine blanks replace eight digits and a space, which keeps the character column aligned
        // on a short line.
        for (size_t w = words; w < 4; ++w)
            crash_text::Add(u"         ");
        for (size_t i = 0; i < words * 4; ++i) {
            BYTE b = g_stack[line + i];
            crash_text::Add(u"%c", b < 32 || b == 127 ? u'.' : static_cast<char16_t>(b));
        }
        crash_text::Add(u"\r\n");
    }
    if (cut)
        crash_text::Add(u"Exception encountered during stack dump.\r\n");
    else
        crash_text::Add(u"\r\n");
}

int CreateReportFile(const char* path)
{
    // O_TRUNC replaces the report of an earlier crash, and O_SYNC makes each write wait for the
    // disk.
    return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_SYNC | O_CLOEXEC, 0644);
}

// The reporter gets the two files' paths. Started with a raw fork: the
// library's fork runs handlers that take locks.
void StartReporter()
{
    for (const char* path : g_reporterPaths) {
        if (!path[0] || access(path, X_OK) != 0)
            continue;
        long pid = syscall(SYS_fork);
        if (pid == 0) {
            // The child inherits the handler's blocked signals and execve would keep them blocked,
            // so the mask is emptied first.
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            // Closes descriptor 3 and up, leaving the reporter only the standard three.
            syscall(SYS_close_range, 3U, ~0U, 0U);
            char* argv[] = {const_cast<char*>(path), g_errorLogPath, g_dumpPath, nullptr};
            execve(path, argv, environ);
            // Reached only if execve fails; _exit skips the exit handlers and stdio buffers copied
            // from the crashed process.
            _exit(127);
        }
        return;
    }
}

void HandleSignal(int signal, siginfo_t* info, void* context)
{
    long self = syscall(SYS_gettid);
    long reporting = g_reportingThread.load();
    if (reporting != 0 && reporting != self) {
        // Another thread is writing the report and will end the process:
        // give it time rather than cutting it short.
        for (int i = 0; i < 1000 && !g_reportDone; ++i) {
            // 1000 pauses of 10 ms make a limit of about ten seconds, should the reporting thread
            // get stuck.
            timespec pause{0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    } else {
        RecordExceptionInfo(signal, info, context);
    }
    // Let the signal end the process as it would have without us: a fault
    // comes back when the instruction runs again, a sent signal is sent anew.
    struct sigaction fallback{};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    // Codes of 0 or below mark a sent signal, such as the one from abort(). The signal is still
    // blocked here, so the raised one stays pending until the handler returns and then meets the
    // default action.
    if (info->si_code <= 0)
        raise(signal);
}

} // namespace

bool InstallCrashHandler()
{
    crash_system::Prepare();
    PrepareCrashSecrets();
    if (!crash_memory::Prepare())
        return false;
    CopyPath(g_errorLogPath, NativeWritePath(GetAppPath() + CString(Utf8ToWide(kErrorLogName))));
    CopyPath(g_dumpPath, NativeWritePath(GetAppPath() + CString(Utf8ToWide(kDumpName))));
    std::string reporter = NativeProgramPath(GetAppPath() + kCrashReporterName);
    CopyPath(g_reporterPaths[0], reporter);
    CopyPath(g_reporterPaths[1], reporter.substr(0, reporter.size() - 4)); // without ".exe"

    // The kernel keeps an alternate stack per thread, so only the calling thread gets this one;
    // others run the handler on their own stacks.
    stack_t alternate{};
    alternate.ss_sp = g_alternateStack;
    alternate.ss_size = sizeof g_alternateStack;
    if (sigaltstack(&alternate, nullptr) != 0)
        return false;
    struct sigaction action{};
    action.sa_sigaction = &HandleSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // A fault while reporting ends the process at once instead of nesting.
    for (int s : kFatalSignals)
        sigaddset(&action.sa_mask, s);
    for (int s : kFatalSignals)
        if (sigaction(s, &action, nullptr) != 0)
            return false;
    // Without the check below, a second installation would save OnTerminate as its own predecessor
    // and it would call itself without end.
    std::terminate_handler previous = std::set_terminate(&OnTerminate);
    if (previous != &OnTerminate) // installed once more: keep the first one's
        g_previousTerminate = previous;
    return true;
}

bool RecordExceptionInfo(int signal, siginfo_t* info, void* context)
{
    long expected = 0;
    // The exchange succeeds only from 0, so of several threads crashing together exactly one goes
    // on.
    if (!g_reportingThread.compare_exchange_strong(expected, syscall(SYS_gettid)))
        return false;
    int fd = CreateReportFile(g_errorLogPath);
    if (fd < 0) {
        Debug("Error creating exception report\r\n");
        g_reportDone = true;
        return false;
    }
    const greg_t* r = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    auto ip = static_cast<std::uintptr_t>(r[REG_RIP]);
    auto sp = static_cast<std::uintptr_t>(r[REG_RSP]);
    // A signal sent by a process carries no faulting address.
    bool hasFault = info->si_code > 0;
    auto fault = hasFault ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
    // The reach is added on both sides rather than subtracted, as a small address would wrap below
    // zero. With sp 0x20000, a fault at 0x1FFF8 is near, while one at 0x8 is not: 0x10008 is below
    // sp.
    bool nearStack = hasFault && fault + kStackOverflowReach >= sp && fault <= sp + kStackOverflowReach;
    CrashSignal crash{signal, info->si_code, signal == SIGSEGV && nearStack, g_terminating.load()};
    DWORD code = ExceptionCodeFor(crash);

    // Has to precede the Find calls here and in CopyStack; the module name points into the loaded
    // buffer.
    crash_memory::Load();
    CollectCrashSecrets(g_secrets);
    crash_memory::Mapping m;
    const char* module = crash_memory::Find(ip, m) && m.path[0] == '/' ? FileName(m.path) : "Unknown";

    crash_text::Begin(fd);
    crash_text::Add(u"%hs caused %s (0x%08x) \r\nin module %hs at %04x:%08lx.\r\n\r\n", crash_system::ProgramName(),
                    DescribeException(code), code, module, static_cast<unsigned>(r[REG_CSGSFS] & 0xFFFF),
                    static_cast<unsigned long>(ip));
    crash_system::WriteSystemLines();
    if (code == kExceptionAccessViolation && hasFault) {
        // Bit 1 is set for a write: error code 6 is a user-mode write, 4 a user-mode read.
        bool write = (r[REG_ERR] & 2) != 0; // the page fault's error code
        crash_text::Add(u"%s location %08lx caused an access violation.\r\n", write ? u"Write to" : u"Read from",
                        static_cast<unsigned long>(fault));
    }
    WriteRegisters(r);
    WriteCodeBytes(ip);
    bool cut = false;
    size_t stackLength = CopyStack(sp, cut);
    WriteStack(sp, stackLength, cut);
    crash_system::DumpModuleList();
    crash_text::Add(u"\r\n===== [end of %hs] =====\r\n", kErrorLogName);
    crash_text::End();
    close(fd);

    // The text report is already closed, so a failure from here on costs only the dump and the
    // result stays true.
    int dump = CreateReportFile(g_dumpPath);
    if (dump >= 0) {
        Debug("writing minidump\r\n");
        CrashDumpInput in{signal, info->si_code, code, fault, reinterpret_cast<const long long*>(r), NGREG,
                          sp, g_stack, stackLength};
        WriteCrashDump(dump, in);
        close(dump);
    }
    // Started after both files are closed, so the reporter finds them finished. Waiting threads
    // are released last, since their return may end the process.
    StartReporter();
    g_reportDone = true;
    return true;
}
