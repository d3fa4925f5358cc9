// Names looked up without regard to case stay right while the folders
// change under a kept listing.
#include "folder_listing.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

// Takes the inode change time, which utimensat cannot put back as it can the modification time.
// Whole nanoseconds let it be compared directly with NowNs.
long long ChangedNs(const std::string& folder)
{
    struct stat st{};
    ::stat(folder.c_str(), &st);
    return static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
}

// Uses the realtime clock because file times count from the same epoch; a steady clock could not
// be compared with them.
long long NowNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

TEST(FolderListing, LookupsSeeWhatChangedSinceTheListingWasKept)
{
    struct Case {
        const char* name;
        bool settled; // changed long enough ago for its listing to be kept
        std::function<void(const std::string& folder)> change;
        const char* asked;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"a name made", true, [](const std::string& f) { Touch(f + "Beta.ini"); }, "BETA.ini", "Beta.ini"},
        {"a name removed", true, [](const std::string& f) { fs::remove(f + "Alpha.ini"); }, "alpha.ini", std::nullopt},
        {"a name renamed", true, [](const std::string& f) { fs::rename(f + "Alpha.ini", f + "Omega.ini"); },
         "omega.INI", "Omega.ini"},
        {"a name made, the folder's times put back as an unpacker does", true,
         [](const std::string& f) {
             // Restoring the saved times hides the new file from a check of the modification time
             // alone; the folder's change time still moves.
             struct stat before{};
             ::stat(f.c_str(), &before);
             Touch(f + "Gamma.ini");
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, f.c_str(), times, 0);
         },
         "gamma.ini", "Gamma.ini"},
        {"a name made right after the folder changed", false, [](const std::string& f) { Touch(f + "Beta.ini"); },
         "beta.INI", "Beta.ini"},
        {"the name spelled as on disk", true, [](const std::string& f) { Touch(f + "ALPHA.INI"); }, "ALPHA.INI",
         "ALPHA.INI"},
    };
    TempFolder root;
    std::vector<std::string> folders;
    // The stored path ends in a slash, so the cases can append a file name to it directly.
    const auto make = [&](size_t i) {
        folders[i] = root.file(std::to_string(i) + "/");
        fs::create_directories(folders[i]);
        Touch(folders[i] + "Alpha.ini");
    };
    folders.resize(std::size(cases));
    // The settled folders are all made before the wait, so their waiting times overlap.
    for (size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].settled)
            make(i);
    // Until the settled folders' listings are kept.
    for (size_t i = 0; i < std::size(cases); ++i)
        while (cases[i].settled && ChangedNs(folders[i]) + listing::kSettledAfterNs >= NowNs())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Made only after the wait, so this folder's change is still recent when it is first looked
    // up.
    for (size_t i = 0; i < std::size(cases); ++i)
        if (!cases[i].settled)
            make(i);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Asking before the change gives a listing the chance to be kept, which the change then
        // makes out of date.
        EXPECT_EQ(listing::FindNoCase(folders[i], "alpha.ini"), "Alpha.ini") << c.name;
        c.change(folders[i]);
        // In the last case Alpha.ini and ALPHA.INI lie side by side, and the exact spelling has to
        // win over the other match.
        EXPECT_EQ(listing::FindNoCase(folders[i], c.asked), c.found) << c.name;
    }
    // A folder that does not exist gives no name, not an error.
    EXPECT_EQ(listing::FindNoCase(root.file("none/"), "alpha.ini"), std::nullopt);
}
