// The picture downloaders against the fake resource host, through Pellow.
#include "resource_downloaders.h"

#include "cstring_print.h"
#include "gift_resources.h"
#include "paths.h"
#include "scratch_program_folder.h"
#include "temp_folder.h"
#include "web_site.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// A made-up handle that is only passed through and compared; no window stands behind it.
const HWND kOwner = reinterpret_cast<HWND>(0x4242);

struct Posted {
    HWND owner;
    UINT message;
    WPARAM wParam;
    bool operator==(const Posted&) const = default;
};

// Takes the place of the window's message queue. A downloader may post from its own thread while
// the test waits, so the list is only touched under the lock.
class PostRecorder {
public:
    // The returned function holds a pointer to this recorder, which must therefore outlive the
    // downloader. The tests declare the recorder first, so it is destroyed last.
    OwnerPost Poster()
    {
        return [this](HWND owner, UINT message, WPARAM wParam) {
            std::lock_guard<std::mutex> g(m_lock);
            m_posted.push_back({owner, message, wParam});
            m_changed.notify_all();
        };
    }
    // Messages that came before the call count too, since the condition is tested before waiting.
    // The limit of 60 seconds makes a lost message fail the test instead of hanging it.
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> g(m_lock);
        return m_changed.wait_for(g, std::chrono::seconds(60), [&] { return m_posted.size() >= count; });
    }
    // Returns a copy, so the caller can look through it while further posts arrive.
    std::vector<Posted> Taken()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_posted;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Posted> m_posted;
};

GiftImageJob Job(const char16_t* picture, const char16_t* animation, const char16_t* flash, const char16_t* small)
{
    // The braces zero the whole job, and each name is then copied into its array along with the
    // array's size. The pointers need to last only for this call.
    GiftImageJob job{};
    CopyPropText(job.picture, std::size(job.picture), picture);
    CopyPropText(job.animation, std::size(job.animation), animation);
    CopyPropText(job.flash, std::size(job.flash), flash);
    CopyPropText(job.small, std::size(job.small), small);
    return job;
}

class ResourceDownloads : public testing::Test {
protected:
    void SetUp() override
    {
        // Sends everything that asks for the program folder to the scratch one. TearDown clears it
        // again, so that a later test does not use a folder that is gone.
        SetAppPathOverride(CString(Utf8ToWide(dir.path())));
        ASSERT_TRUE(site->listening());
    }
    void TearDown() override { SetAppPathOverride(CString()); }

    ResourceHost Host() const { return {u"127.0.0.1", site->port()}; }

    ScratchProgramFolder dir;
    // Held by pointer so that a test can shut the server down in the middle.
    std::unique_ptr<fake::WebSite> site = std::make_unique<fake::WebSite>();
    PostRecorder posts;
};

TEST_F(ResourceDownloads, GiftPicturesGoIntoThePartnersFolderAndWaitForTheCommit)
{
    site->Put("/gift/Qz/7_6.png", "pic7");
    site->Put("/gift/Qz/7_1.gif", "gif7");
    site->Put("/gift/Qz/7_4.png", "small7");
    site->Put("/gift/Rv/8_6.png", "rv8");
    // Partner 0 and partner 5 differ in both the local folder and the remote path; the KTV flag
    // changes only the local folder.
    struct Case {
        LONG partner;
        bool ktv;
        const char* folder;
        const char* remote;
    } cases[] = {{0, false, "Item", "/gift/Qz/"}, {5, false, "Item5", "/gift/Rv/"}, {5, true, "Item_KTV", "/gift/Rv/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        PostRecorder run;
        CGiftImageDownloader downloader(run.Poster());
        ASSERT_EQ(downloader.Init(kOwner, c.partner, c.ktv), 1);
        const std::string id = c.partner == 0 ? "7" : "8";
        const std::u16string wid(id.begin(), id.end());
        downloader.Start({Job((wid + u"_6.png").c_str(), (wid + u"_1.gif").c_str(), u"", (wid + u"_4.png").c_str())},
                         Host());
        ASSERT_TRUE(run.WaitFor(1));
        // The whole run gives one message, not one for each file. For partner 5 only the first
        // picture exists on the site, and the run still ends as done.
        EXPECT_EQ(run.Taken(), (std::vector<Posted>{{kOwner, CGiftImageDownloader::kDone, 0}}));
        // Downloaded files stay out of the final folder until Commit moves them there.
        EXPECT_FALSE(FileExists(dir.wideFile(std::string(c.folder) + "/" + id + "_6.png")));
        downloader.Commit();
        EXPECT_EQ(dir.read(std::string(c.folder) + "/" + id + "_6.png"), c.partner == 0 ? "pic7" : "rv8");
        // At least one, because the last two cases ask for the same remote file and the site's
        // count goes on across them.
        EXPECT_GE(site->Requests(c.remote + id + "_6.png"), 1);
        EXPECT_EQ(site->Requests(std::string(c.remote) + id + ".swf"), 0); // an empty name is no request
        downloader.Release(true);
    }
}

TEST_F(ResourceDownloads, MissingFilesAndAServerThatIsGoneStillEndTheRunAsDone)
{
    site->Put("/gift/Qz/1_6.png", "one");
    CGiftImageDownloader downloader(posts.Poster());
    ASSERT_EQ(downloader.Init(kOwner, 0, false), 1);
    downloader.Start({Job(u"1_6.png", u"1_1.gif", u"", u"")}, Host()); // 1_1.gif answers 404
    ASSERT_TRUE(posts.WaitFor(1));
    // A file that is not there is asked for five times before the run gives it up.
    EXPECT_EQ(site->Requests("/gift/Qz/1_1.gif"), 5);
    downloader.Commit();
    EXPECT_EQ(dir.read("Item/1_6.png"), "one");
    EXPECT_FALSE(FileExists(dir.wideFile("Item/1_1.gif")));
    downloader.Release(true);

    // The address has to be taken before the reset, because Host reads the port from the site.
    const ResourceHost gone = Host();
    site.reset();
    PostRecorder later;
    CGiftImageDownloader second(later.Poster());
    ASSERT_EQ(second.Init(kOwner, 0, false), 1);
    second.Start({Job(u"2_6.png", u"", u"", u"")}, gone);
    ASSERT_TRUE(later.WaitFor(1));
    // An unreachable server also ends as done, not as failed; the only sign of it is the file
    // missing after Commit.
    EXPECT_EQ(later.Taken().front().message, CGiftImageDownloader::kDone);
    second.Commit();
    EXPECT_FALSE(FileExists(dir.wideFile("Item/2_6.png")));
}

TEST_F(ResourceDownloads, EventPicturesSkipEmptyPathsAndRefuseNamesThatAreNotPlain)
{
    site->Put("/Res/images/act/room1.png", "room");
    site->Put("/Res/images/act/pic1.gif", "pic");
    {
        CEventResDownloader downloader(posts.Poster());
        ASSERT_EQ(downloader.Init(kOwner, 0), 1);
        // The full URL and the bare path reach the same host, the one passed to Start; the "x" in
        // the URL is not used. Both files are saved under the last part of their path.
        downloader.Start({{u"http://x/Res/images/act/pic1.gif", u"", u"Res/images/act/room1.png"}}, Host());
        ASSERT_TRUE(posts.WaitFor(1));
        EXPECT_EQ(posts.Taken().front(), (Posted{kOwner, CEventResDownloader::kDone, 0}));
        downloader.Commit();
        EXPECT_EQ(dir.read("Event/room1.png"), "room");
        EXPECT_EQ(dir.read("Event/pic1.gif"), "pic");
    }
    // The part after the last slash becomes a local file name. These give "..", an empty name and
    // a drive, none of which may be joined to the folder.
    for (const char16_t* bad : {u"Res/images/act/..", u"Res/images/act/", u"C:"}) {
        PostRecorder run;
        CEventResDownloader downloader(run.Poster());
        ASSERT_EQ(downloader.Init(kOwner, 0), 1);
        downloader.Start({{u"pic1.gif", bad, u""}}, Host());
        ASSERT_TRUE(run.WaitFor(1));
        // One refused name fails the run with the code 1, unlike a missing file, which still lets
        // it end as done.
        EXPECT_EQ(run.Taken().front(), (Posted{kOwner, CEventResDownloader::kFailed, 1}));
    }
}

TEST_F(ResourceDownloads, PackagePicturesComeFromTheHostOfTheirUrl)
{
    for (const char* name : {"/gift/Rv/31_6.png", "/gift/Rv/31_4.png", "/gift/Rv/31_1.gif", "/gift/Rv/32_6.png",
                             "/gift/Rv/32_4.png", "/gift/Rv/32_1.gif"})
        site->Put(name, name);
    const CString base = CString(u"http://127.0.0.1:") + CString(Utf8ToWide(std::to_string(site->port())));
    CPackageImageDownloader downloader(posts.Poster());
    ASSERT_EQ(downloader.Init(kOwner), 1);
    // Only the "_6.png" addresses are given; the downloader derives the names ending in "_4.png"
    // and "_1.gif" from them, as the check of 32_1.gif shows.
    downloader.Start({base + u"/gift/Rv/31_6.png", base + u"/gift/Rv/32_6.png"});
    ASSERT_TRUE(posts.WaitFor(1));
    EXPECT_EQ(posts.Taken().front(), (Posted{kOwner, CPackageImageDownloader::kDone, 0}));
    downloader.Commit();
    EXPECT_EQ(dir.read("Package/31_6.png"), "/gift/Rv/31_6.png");
    EXPECT_EQ(dir.read("Package/32_1.gif"), "/gift/Rv/32_1.gif");
    EXPECT_EQ(site->Requests("/gift/Rv/31_6.png"), 1);

    PostRecorder empty;
    CPackageImageDownloader idle(empty.Poster());
    ASSERT_EQ(idle.Init(kOwner), 1);
    // An empty list starts no download and posts nothing, not even a done message.
    idle.Start({});
    idle.Release(true);
    EXPECT_TRUE(empty.Taken().empty());
}

TEST_F(ResourceDownloads, TheActivityRunFetchesItsTwoMovies)
{
    site->Put("/act/a.swf", "activity");
    site->Put("/act/e.swf", "effect");
    CActivityDownloader downloader(posts.Poster());
    ASSERT_EQ(downloader.Init(kOwner), 1);
    downloader.Start(u"/act/a.swf", u"/act/e.swf", Host());
    ASSERT_TRUE(posts.WaitFor(1));
    EXPECT_EQ(posts.Taken(), (std::vector<Posted>{{kOwner, CActivityDownloader::kDone, 0}}));
    downloader.Commit();
    // The local names are fixed and do not follow the remote ones: a.swf becomes Activity.swf and
    // e.swf becomes Effect.swf.
    EXPECT_EQ(dir.read("Activity/Activity.swf"), "activity");
    EXPECT_EQ(dir.read("Activity/Effect.swf"), "effect");
}

TEST_F(ResourceDownloads, NothingReachesTheOwnerAfterRelease)
{
    fake::HttpResponse slow;
    slow.body = "late";
    // The delay keeps the first request open long enough for Release to come while the run is
    // still busy.
    slow.delayBeforeHeadersMs = 300;
    site->Misbehave("/gift/Qz/9_6.png", -1, slow);
    CGiftImageDownloader downloader(posts.Poster());
    ASSERT_EQ(downloader.Init(kOwner, 0, false), 1);
    downloader.Start({Job(u"9_6.png", u"9_1.gif", u"", u"")}, Host());
    // Waits until the server has seen the request; released earlier, the run might not have begun.
    ASSERT_TRUE(site->WaitForRequests("/gift/Qz/9_6.png", 1));
    downloader.Release(false); // the run goes on without an owner, to its missing last file
    // 9_1.gif is not on the site, so its fifth request is the last try for the last file. Only a
    // run that went on after the release gets that far.
    ASSERT_TRUE(site->WaitForRequests("/gift/Qz/9_1.gif", 5, 30000));
    downloader.Release(true);
    // The list is checked after the second Release, when the run has passed the point where it
    // would have reported to its owner.
    EXPECT_TRUE(posts.Taken().empty());
    EXPECT_FALSE(downloader.HasDownloadObject());
}

} // namespace
