// Every test program runs with a user layer and a runtime folder of its own,
// made before any global object of the program reads or writes a setting and
// removed when it ends. The processes it starts inherit both, so that tests
// in parallel never see each other's files and none writes into the build's
// program folder or the user's own.
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set for the processes a test program starts: they keep its folders.
constexpr char kOwnerVariable[] = "OSTREL_TEST_FOLDERS";

// Plain storage: the destructor below runs after the static objects are gone.
char g_folder[4096];
pid_t g_owner = 0;

__attribute__((constructor(101))) void MakeTestFolders()
{
    if (const char* inherited = std::getenv(kOwnerVariable); inherited && *inherited)
        return;
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && temp[0] == '/' ? temp : "/tmp") + "/ostrel-testrun-XXXXXX";
    if (pattern.size() + 1 >= sizeof g_folder || !::mkdtemp(pattern.data()))
        std::abort(); // the tests must not fall back on the user's own folders
    const std::string folder = pattern + "/";
    folder.copy(g_folder, folder.size());
    g_owner = ::getpid();
    ::mkdir((folder + "user").c_str(), 0700);
    ::mkdir((folder + "run").c_str(), 0700);
    ::setenv("OSTREL_DATA_DIR", (folder + "user/").c_str(), 1);
    ::setenv("OSTREL_RUNTIME_DIR", (folder + "run/").c_str(), 1);
    ::setenv(kOwnerVariable, g_folder, 1);
}

} // namespace

void RemoveTestFolders()
{
    if (!g_folder[0] || ::getpid() != g_owner)
        return;
    ::nftw(
        g_folder, [](const char* path, const struct stat*, int, FTW*) { return ::remove(path), 0; }, 16,
        FTW_DEPTH | FTW_PHYS);
    g_folder[0] = '\0';
}

namespace {

// After the global objects' destructors, which may still save settings.
__attribute__((destructor(101))) void RemoveTestFoldersAtExit() { RemoveTestFolders(); }

} // namespace
