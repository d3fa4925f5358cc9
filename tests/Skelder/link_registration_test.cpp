// The zwlive:// handler in the user's desktop files (temporary XDG folders
// here, never the real user's).
#include "link_registration.h"

#include "paths.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace skelder;

// Two layers of escaping meet here. Inside the quotes a dollar sign, backquote, double quote or
// backslash takes a backslash, and the desktop file's own string rules double each backslash, so a
// dollar sign comes out with two in front and a single backslash as four. A percent sign is
// doubled, as a lone one starts a field code. A line feed gives an empty result.
TEST(DesktopExecProgram, QuotesOnlyWhatNeedsQuotingAndRefusesWhatNoLineCarries)
{
    struct Case {
        std::string path, program;
    } cases[] = {
        {"/opt/ostrel/SkelderLink", "/opt/ostrel/SkelderLink"},
        {"/home/a b/SkelderLink", "\"/home/a b/SkelderLink\""},
        {"/x/$HOME`id`\"q\"/L", "\"/x/\\\\$HOME\\\\`id\\\\`\\\\\"q\\\\\"/L\""},
        {"/x\\y/L", "\"/x\\\\\\\\y/L\""},
        {"/100%/L", "\"/100%%/L\""},
        {"/a\nb/L", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopExecProgram(c.path), c.program) << c.path;
}

// A new default takes the place of the old one in the same group, also when that has blanks around
// its equals sign; a missing group is added at the end, after a blank line if there is text before
// it. Removing takes out only a line that names skelder-link.desktop in [Default Applications]:
// the same line under [Other] stays.
TEST(MimeAppsWithLinkDefault, SetsTheSchemesDefaultAndKeepsEveryOtherLine)
{
    const std::string line = "x-scheme-handler/zwlive=skelder-link.desktop";
    struct Case {
        std::string before;
        bool set;
        std::string after;
    } cases[] = {
        {"", true, "[Default Applications]\n" + line + "\n"},
        {"[Added Associations]\ntext/html=a.desktop\n", true,
         "[Added Associations]\ntext/html=a.desktop\n\n[Default Applications]\n" + line + "\n"},
        {"[Default Applications]\ntext/html=a.desktop\nx-scheme-handler/zwlive = other.desktop\n\n[Removed Associations]\n",
         true, "[Default Applications]\ntext/html=a.desktop\n" + line + "\n\n[Removed Associations]\n"},
        {"[Default Applications]\n" + line + "\n", true, "[Default Applications]\n" + line + "\n"},
        {"[Default Applications]\ntext/html=a.desktop\n" + line + "\n", false, "[Default Applications]\ntext/html=a.desktop\n"},
        // Another program's handler is not ours to remove.
        {"[Default Applications]\nx-scheme-handler/zwlive=other.desktop\n", false,
         "[Default Applications]\nx-scheme-handler/zwlive=other.desktop\n"},
        {"[Other]\n" + line + "\n", false, "[Other]\n" + line + "\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MimeAppsWithLinkDefault(c.before, c.set), c.after) << c.before;
}

TEST(LinkRegistration, WritesTheEntryAndTheDefaultOnceAndUnregisterRemovesThem)
{
    TempFolder home;
    ::setenv("XDG_DATA_HOME", home.file("data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
    const std::string mimeApps = home.file("config/mimeapps.list");
    ASSERT_TRUE(WriteFileAtomic(home.file("keep"), ""));
    ::mkdir(home.file("config").c_str(), 0700);
    // The browser line stands for the user's own settings, which must come through both
    // registering and unregistering.
    ASSERT_TRUE(WriteFileAtomic(mimeApps, "[Default Applications]\ntext/html=browser.desktop\n"));

    ASSERT_TRUE(RegisterLinkHandler("/opt/ostrel/SkelderLink"));
    std::string entry, defaults;
    ASSERT_TRUE(ReadFileBytes(home.file("data/applications/skelder-link.desktop"), entry));
    // The line feeds on both sides make the search match a whole line; %u is where the desktop
    // puts the link.
    EXPECT_NE(entry.find("\nExec=/opt/ostrel/SkelderLink %u\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=x-scheme-handler/zwlive;\n"), std::string::npos) << entry;
    // A second registration must leave a single zwlive line, which the exact comparison below
    // shows.
    ASSERT_TRUE(RegisterLinkHandler("/opt/ostrel/SkelderLink"));
    ASSERT_TRUE(ReadFileBytes(mimeApps, defaults));
    EXPECT_EQ(defaults, "[Default Applications]\ntext/html=browser.desktop\nx-scheme-handler/zwlive=skelder-link.desktop\n");

    // The desktop's own tool reads it, when the machine has it.
    if (std::system("command -v xdg-mime >/dev/null 2>&1") == 0) {
        std::string answer;
        // The child process inherits the XDG variables set above, so the tool looks in the
        // temporary folders.
        if (FILE* out = ::popen("xdg-mime query default x-scheme-handler/zwlive", "r")) {
            char line[256] = {};
            while (std::fgets(line, sizeof line, out))
                answer += line;
            ::pclose(out);
        }
        EXPECT_EQ(answer, "skelder-link.desktop\n");
    }

    ASSERT_TRUE(UnregisterLinkHandler());
    EXPECT_FALSE(FileExists(home.wideFile("data/applications/skelder-link.desktop")));
    ASSERT_TRUE(ReadFileBytes(mimeApps, defaults));
    // Back to the text the file had before the first registration.
    EXPECT_EQ(defaults, "[Default Applications]\ntext/html=browser.desktop\n");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
}
