// The key downloaded programs are checked against comes from the installed
// folder alone: the user's layer is written by the client and its downloads.
#include "publisher_key.h"

#include "paths.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

void Put(const std::string& native, const std::string& bytes)
{
    std::ofstream(native, std::ios::binary) << bytes;
}

} // namespace

TEST(PublisherKey, IsReadFromTheInstalledFolderAndNeverFromTheUsersLayer)
{
    TempFolder root;
    const std::string installed = root.file("installed/"), user = root.file("user/");
    ::mkdir(installed.c_str(), 0777);
    ::mkdir(user.c_str(), 0777);
    SetAppPathOverride(CString(Utf8ToWide(installed)));
    SetUserLayerOverride(user);

    EXPECT_EQ(ReadPublisherKey(), "") << "no file, no key";
    Put(user + "Publisher.ini", "[UpdateSrv]\nPublisherKey=bad0\n");
    EXPECT_EQ(ReadPublisherKey(), "") << "a copy in the layer alone is no key";
    Put(installed + "Publisher.ini", "[UpdateSrv]\nPublisherKey=00ff\n");
    EXPECT_EQ(ReadPublisherKey(), "00ff");

    SetUserLayerOverride("");
    SetAppPathOverride(u"");
}
