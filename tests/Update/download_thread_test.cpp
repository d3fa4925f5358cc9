/*
 * Checks the download worker against a fake local update site and a scratch program folder. The
 * worker moves on one step at a time, from manifest to files to install, and hands its results to
 * a callback that the fixture records as a list. Most tests call the step on their own thread, so
 * the order of reports is exact, and then compare reports, request counts and the files on disk.
 * The last two tests start a real thread instead and measure how soon it stops.
 */
#include "download_thread.h"

#include "install_transaction.h"
#include "scratch_program_folder.h"
#include "temp_folder.h"
#include "textconv.h"
#include "update_messages.h"
#include "update_site.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct Report {
    UINT message;
    WPARAM status;
    LPARAM value;
    std::u16string name; // for reports that carry one
    bool operator==(const Report& o) const
    {
        // The value of a named report is a pointer to the text, which no expected value could
        // match, so the names are compared in its place. Working and Failed can therefore leave
        // the value at 0.
        return message == o.message && status == o.status && (name.empty() ? value == o.value : name == o.name);
    }
    friend std::ostream& operator<<(std::ostream& os, const Report& r)
    {
        return os << "{" << r.message - WM_USER << ", " << static_cast<long>(r.status) << ", " << r.value << ", "
                  << testing::PrintToString(r.name) << "}";
    }
};

// Status 1 is reported before each attempt at the manifest, status 0 once it is read. With status
// 0 the value is the number of files listed, counting those that turn out to need no download.
Report Manifest(WPARAM status, LPARAM value = 0) { return {WM_UPDATE_MANIFEST_STATUS, status, value, {}}; }
Report Working(const std::u16string& name) { return {WM_UPDATE_FILE_STATUS, kStatusWorking, 0, name}; }
// The count is the running total of finished files, so three files give 1, 2 and 3.
Report Done(LPARAM count) { return {WM_UPDATE_FILE_STATUS, kStatusDone, count, {}}; }
Report Failed(const std::u16string& name) { return {WM_UPDATE_FILE_STATUS, kStatusFailed, 0, name}; }
Report Installed() { return {WM_COMMAND, IDOK, 0, {}}; }

// The worker keeps a pointer to the engine. Members are destroyed in reverse order, so the engine
// must stay declared before the worker.
class DownloadThreadTest : public testing::Test {
protected:
    void SetUp() override { SetAppPathOverride(dir.wide()); }
    void TearDown() override { SetAppPathOverride(u""); }

    // The type selects the place updated: 0 the program folder itself, 1 Item, 2 Game. A test may
    // call this again on the same worker, but it then gets the site's key back and has to set its
    // own key afterwards.
    void Prepare(int type, const CString& versionText = u"0.0.0.0")
    {
        engine.SetType(type);
        engine.SetServer(u"127.0.0.1", site.port());
        worker.SetParams(
            [this](UINT m, WPARAM w, LPARAM l) {
                // Progress is dropped so that the expected lists hold only status changes, and so
                // that RunToEnd does not take it for the outcome of a step.
                if (m == WM_UPDATE_PROGRESS)
                    return;
                // Working and failed file reports carry a pointer to the file name, copied here
                // while the callback runs. A done report carries a count in the same parameter,
                // and reading that as a pointer would crash.
                bool named = m == WM_UPDATE_FILE_STATUS && w != kStatusDone;
                reports.push_back({m, w, l, named ? std::u16string(reinterpret_cast<const char16_t*>(l)) : u""});
            },
            &engine, type);
        worker.SetVersionText(versionText);
        worker.SetPublisherKey(site.signer().PublicKeyHex());
    }
    // Steps as the dialog does: after each success report, the next step.
    void RunToEnd(int maxSteps = 50)
    {
        // The limit ends the loop if a worker keeps reporting without ever finishing.
        for (int i = 0; i < maxSteps; ++i) {
            size_t before = reports.size();
            worker.OnDownloadStep();
            if (reports.size() == before)
                return;
            // A failure must end the loop as well as the install does, because one more step would
            // count as a retry and add five further attempts.
            const Report& last = reports.back();
            if (last.message == WM_COMMAND || last.status == kStatusFailed)
                return;
        }
    }

    ScratchProgramFolder dir;
    fake::UpdateSite site;
    CDownload engine;
    CDownloadThread worker;
    std::vector<Report> reports;
};

} // namespace

TEST_F(DownloadThreadTest, AStageUpdateFetchesWhatDiffersAndInstallsItAtOnce)
{
    CreateDirectoryTree(dir.wideFile("Item/img"));
    dir.write("Item/same.png", "same bytes");
    dir.write("Item/old.png", "old bytes");
    // The files are served below /stage, not below the "/unused" root that the manifest names. Of
    // the three, one is already there with the same bytes, one differs and one is new.
    site.Publish("/stage/update.xml",
                 {{4, "/unused", "", {{"/same.png", "same bytes"}, {"/old.png", "new bytes"}, {"/img/新.png", "n"}}}},
                 "/stage");
    Prepare(1);
    RunToEnd();
    // The unchanged file is reported like the others, so that the count reaches the 3 announced
    // with the manifest. Only the request count below shows that it was not fetched.
    std::vector<Report> expected = {Manifest(1),           Manifest(0, 3),       Working(u"/same.png"), Done(1),
                                    Working(u"/old.png"),  Done(2),              Working(u"/img/新.png"), Done(3),
                                    Installed()};
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(worker.State(), CDownloadThread::kInstalled);
    EXPECT_EQ(dir.read("Item/old.png"), "new bytes");
    EXPECT_EQ(dir.read("Item/img/新.png"), "n");
    EXPECT_EQ(site.Requests("/stage/same.png"), 0);
    EXPECT_FALSE(DirectoryExists(engine.StagingFolder()));
}

TEST_F(DownloadThreadTest, AClientUpdateReadsTheManifestOfItsVersionAndFilesBelowTheRoot)
{
    site.Publish("/3.1.0.1/update.xml", {{9, "/3.1.0.2", "", {{"/readme.txt", "hello"}}}});
    Prepare(0, u"3.1.0.1");
    RunToEnd();
    EXPECT_EQ(reports.back(), Installed());
    EXPECT_EQ(site.Requests("/3.1.0.2/readme.txt"), 1);
    EXPECT_EQ(dir.read("readme.txt"), "hello");

    // An unknown version asks for the top manifest.
    CDownloadThread fresh;
    reports.clear();
    site.Publish("/update.xml", {{1, "/r", "", {}}});
    engine.SetType(0);
    fresh.SetParams([this](UINT m, WPARAM w, LPARAM l) { reports.push_back({m, w, l, {}}); }, &engine, 0);
    fresh.SetVersionText(u"0.0.0.0");
    // The first step reads the empty manifest, the second has nothing to fetch and installs at
    // once, so no file report appears.
    fresh.OnDownloadStep();
    fresh.OnDownloadStep();
    EXPECT_EQ(site.Requests("/update.xml"), 1);
    EXPECT_EQ(reports, (std::vector<Report>{Manifest(1), Manifest(0, 0), Installed()}));
}

// Nothing is published, so every attempt fails. All five happen within one step, and the state
// stays at the manifest so that the next step can start over.
TEST_F(DownloadThreadTest, AManifestThatCannotBeHadFailsAfterFiveAttempts)
{
    Prepare(2);
    worker.OnDownloadStep();
    EXPECT_EQ(site.Requests("/game/update.xml"), 5);
    std::vector<Report> expected(5, Manifest(1));
    expected.push_back(Manifest(kStatusFailed));
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(worker.State(), CDownloadThread::kFetchManifest);

    // A manifest that is there but names no usable version counts the same.
    site.Put("/game/update.xml", "<update_info><version><ver_id>0</ver_id></version></update_info>");
    reports.clear();
    worker.OnDownloadStep();
    EXPECT_EQ(reports.back(), Manifest(kStatusFailed));
    // The site keeps counting across both halves of the test: five attempts before and five now.
    EXPECT_EQ(site.Requests("/game/update.xml"), 10);
}

TEST_F(DownloadThreadTest, ARefusedFileFailsAfterFiveAttemptsAndARetryTriesFiveMore)
{
    site.Publish("/stage/update.xml", {{1, "", "", {{"/a.png", "A"}}}}, "/stage");
    // Ten refusals cover two rounds of five. The first round ends RunToEnd, the second is the
    // single retry step, and the eleventh request gets the file.
    site.Refuse("/stage/a.png", 10);
    Prepare(1);
    RunToEnd();
    EXPECT_EQ(reports.back(), Failed(u"/a.png"));
    EXPECT_EQ(site.Requests("/stage/a.png"), 5);
    reports.clear();
    worker.OnDownloadStep(); // Retry
    EXPECT_EQ(reports.back(), Failed(u"/a.png"));
    EXPECT_EQ(site.Requests("/stage/a.png"), 10);
    RunToEnd(); // the tenth refusal was the last
    EXPECT_EQ(reports.back(), Installed());
    EXPECT_EQ(dir.read("Item/a.png"), "A");
}

TEST_F(DownloadThreadTest, FilesThatDoNotMatchTheManifestAreNeverInstalled)
{
    // The manifest lists 12345 as the checksum while the site serves other bytes. Each download
    // thus completes but is rejected, which uses up the five attempts just as a refusal does.
    fake::ManifestFile wrong{"/wrong.png", "served bytes"};
    wrong.crcOverride = true;
    wrong.crc = 12345;
    site.Publish("/stage/update.xml", {{1, "", "", {wrong}}}, "/stage");
    Prepare(1);
    RunToEnd();
    EXPECT_EQ(reports.back(), Failed(u"/wrong.png"));
    EXPECT_EQ(site.Requests("/stage/wrong.png"), 5);
    EXPECT_FALSE(FileExists(engine.StagingFolder() + u"/wrong.png"));
}

TEST_F(DownloadThreadTest, ProgramsNeedThePublishersSignatureOfTheirNameAndVersion)
{
    CreateDirectoryTree(dir.wideFile("Game"));
    // This file is made executable and stays in place for all cases, so that the unsigned script
    // would replace a program. Its old text is checked again at the end.
    dir.write("Game/start", "echo old\n");
    ::chmod(dir.file("Game/start").c_str(), 0755);
    // The literal is split because a hex escape takes in every hex digit that follows, and the E
    // of ELF is one.
    fake::ManifestFile program{"/Lanmoor", "\x7f" "ELF new client"};
    fake::ManifestFile unsignedLibrary{"/Carrow.dll", "library"};
    unsignedLibrary.signature = fake::Signature::None;
    fake::ManifestFile renamed{"/Carrow.dll", "\x7f" "ELF client"};
    // Here and in the next case the signature itself is genuine but made for another name or
    // version, so only the check of what was signed can refuse the file.
    renamed.signedName = "/Lanmoor";
    fake::ManifestFile otherVersion = program;
    // The published versions start at 2, so a signature for version 1 fits none of them.
    otherVersion.signedVersion = 1;
    fake::ManifestFile unsignedScript{"/start", "echo owned\n"}; // replaces a program
    unsignedScript.signature = fake::Signature::None;
    // The name is harmless and the content is not: the file has to be judged by its first bytes as
    // well.
    fake::ManifestFile picture{"/gift.png", "\x7f" "ELF in a picture"};
    picture.signature = fake::Signature::None;
    struct Case {
        const char* what;
        fake::ManifestFile file;
        bool keyed;
        bool installed;
    };
    const Case cases[] = {
        {"a signed program", program, true, true},
        {"a signed program without a key", program, false, false},
        {"an unsigned library", unsignedLibrary, true, false},
        {"an unsigned library without a key", unsignedLibrary, false, false},
        {"a signature of another name", renamed, true, false},
        {"a signature of another version", otherVersion, true, false},
        {"an unsigned script named like a program", unsignedScript, true, false},
        {"a program that calls itself a picture", picture, true, false},
    };
    DWORD version = 2;
    for (const Case& c : cases) {
        // The version rises with each case, from 2 to 9, so that no case is refused merely for
        // being older than the program installed by the first.
        site.Publish("/game/update.xml", {{version++, "", "", {c.file}}}, "/game");
        Prepare(2);
        worker.SetPublisherKey(c.keyed ? site.signer().PublicKeyHex() : "");
        // The worker is shared, and the case before left it installed or waiting at a failed file.
        // It has to be sent back to the manifest.
        worker.SetState(CDownloadThread::kFetchManifest);
        reports.clear();
        RunToEnd();
        const std::string installed = "Game" + c.file.name;
        if (c.installed) {
            EXPECT_EQ(reports.back(), Installed()) << c.what;
            EXPECT_EQ(dir.read(installed), c.file.bytes) << c.what;
            EXPECT_EQ(::access(NativePath(dir.wideFile(installed)).c_str(), X_OK), 0) << c.what
                                                                                       << ": a verified program runs";
            // Later cases offer the same name and bytes. If the file stayed, it could pass as up
            // to date, and the check that the bytes are absent would fail.
            DeleteFilePath(dir.wideFile(installed));
        } else {
            EXPECT_EQ(reports.back(), Failed(Utf8ToWide(c.file.name))) << c.what;
            EXPECT_NE(dir.read(installed), c.file.bytes) << c.what;
        }
    }
    EXPECT_EQ(dir.read("Game/start"), "echo old\n");
}

TEST_F(DownloadThreadTest, ASignedProgramOlderThanTheInstalledVersionIsRefused)
{
    // Runs one complete update and is true only if it was installed and the new bytes are in
    // place.
    auto publish = [&](DWORD version, const std::string& bytes) {
        site.Publish("/game/update.xml", {{version, "", "", {{"/Lanmoor", bytes}}}}, "/game");
        worker.SetState(CDownloadThread::kFetchManifest);
        reports.clear();
        RunToEnd();
        return reports.back() == Installed() && dir.read("Game/Lanmoor") == bytes;
    };
    Prepare(2);
    EXPECT_TRUE(publish(9, "\x7f" "ELF nine"));
    EXPECT_EQ(InstalledVersion(dir.wideFile("Game")), 9u);
    // Version 5 is below the installed 9 and is refused although properly signed. The same version
    // 9 may be installed again, and 10 raises the mark.
    EXPECT_FALSE(publish(5, "\x7f" "ELF five"));
    EXPECT_EQ(dir.read("Game/Lanmoor"), "\x7f" "ELF nine");
    EXPECT_TRUE(publish(9, "\x7f" "ELF nine, again"));
    EXPECT_TRUE(publish(10, "\x7f" "ELF ten"));

    // Files that cannot run carry no version of their own and raise none.
    site.Publish("/game/update.xml", {{50, "", "", {{"/notes.txt", "fifty"}}}}, "/game");
    worker.SetState(CDownloadThread::kFetchManifest);
    RunToEnd();
    EXPECT_EQ(dir.read("Game/notes.txt"), "fifty");
    // Had the 50 been recorded, a signed program of version 11 would be refused from then on.
    EXPECT_EQ(InstalledVersion(dir.wideFile("Game")), 10u);
}

TEST_F(DownloadThreadTest, ThumbsDbIsSkippedOnlyForStageAndGame)
{
    for (int type : {0, 1, 2}) {
        const char* prefix = type == 1 ? "/stage" : "/game";
        site.Publish(type == 0 ? "/update.xml" : std::string(prefix) + "/update.xml",
                     {{1, "/root", "", {{"/Thumbs.db", "thumbs"}}}}, type == 0 ? "" : prefix);
        CDownloadThread w;
        engine.SetType(type);
        engine.SetServer(u"127.0.0.1", site.port());
        w.SetParams([](UINT, WPARAM, LPARAM) {}, &engine, type);
        w.SetVersionText(u"0.0.0.0");
        // Three steps are enough for the manifest, the one file and the install.
        for (int i = 0; i < 3; ++i)
            w.OnDownloadStep();
        EXPECT_EQ(w.State(), CDownloadThread::kInstalled);
        std::string fetched = type == 0 ? "/root/Thumbs.db" : std::string(prefix) + "/Thumbs.db";
        EXPECT_EQ(site.Requests(fetched), type == 0 ? 1 : 0) << type;
    }
}

TEST_F(DownloadThreadTest, WhatAKilledRunLeftInStagingIsNotInstalled)
{
    // This is the staging folder of type 1. The manifest lists no files, so an install that simply
    // moved whatever lies in staging would bring the half-written file into Item.
    CreateDirectoryTree(dir.wideFile("Item/$Temp$"));
    dir.write("Item/$Temp$/half.png", "half-written");
    site.Publish("/stage/update.xml", {{1, "", "", {}}}, "/stage");
    Prepare(1);
    RunToEnd();
    EXPECT_EQ(reports.back(), Installed());
    EXPECT_FALSE(FileExists(dir.wideFile("Item/half.png")));
}

TEST_F(DownloadThreadTest, StoppingCutsADownloadAndEndsTheThread)
{
    fake::HttpResponse slow;
    // 100 chunks with 5 seconds between them would take minutes, so a stop within 3 seconds can
    // only come from cutting the transfer.
    slow.body = std::string(100000, 's');
    slow.chunkBytes = 1000;
    slow.chunkDelayMs = 5000;
    site.Publish("/stage/update.xml", {{1, "", "", {{"/slow.bin", std::string(100000, 's')}}}}, "/stage");
    site.Misbehave("/stage/slow.bin", -1, slow);
    // The callback runs on the worker's thread here, hence an atomic counter and not the unlocked
    // report list.
    std::atomic<int> working{0};
    engine.SetType(1);
    engine.SetServer(u"127.0.0.1", site.port());
    worker.SetParams(
        [&](UINT m, WPARAM w, LPARAM) {
            if (m == WM_UPDATE_FILE_STATUS && w == kStatusWorking)
                ++working;
        },
        &engine, 1);
    ASSERT_TRUE(worker.Start());
    // The first message fetches the manifest, the second starts the file.
    PostThreadMessageW(worker.ThreadId(), TM_DOWNLOAD_STEP, 0, 0);
    PostThreadMessageW(worker.ThreadId(), TM_DOWNLOAD_STEP, 0, 0);
    // Waiting for both the report and the request makes sure that the stop falls into a running
    // download.
    while (working == 0 || site.Requests("/stage/slow.bin") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto started = std::chrono::steady_clock::now();
    worker.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    // A second request would mean that the cut was taken for a failed attempt and tried again.
    EXPECT_EQ(site.Requests("/stage/slow.bin"), 1);
    EXPECT_FALSE(FileExists(dir.wideFile("Item/slow.bin")));
}

TEST_F(DownloadThreadTest, StoppingJustAsADownloadStartsDoesNotWaitForItsServer)
{
    fake::HttpResponse silent;
    silent.delayBeforeHeadersMs = 20000;
    site.Misbehave("/stage/update.xml", -1, silent);
    // The delays spread the stop over the moments before, during and after the start of the
    // request. The server holds back its headers for 20 seconds, so a stop that gets lost in one
    // of these gaps breaks the 2 second limit.
    for (int delayUs : {0, 20, 50, 100, 200, 500, 1000, 2000, 5000}) {
        // Each round has its own engine, since a stop may leave its mark on it. It is declared
        // before the thread that uses it and so outlives it.
        CDownload one;
        one.SetType(1);
        one.SetServer(u"127.0.0.1", site.port());
        CDownloadThread stepping;
        stepping.SetParams([](UINT, WPARAM, LPARAM) {}, &one, 1);
        ASSERT_TRUE(stepping.Start());
        PostThreadMessageW(stepping.ThreadId(), TM_DOWNLOAD_STEP, 0, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        auto started = std::chrono::steady_clock::now();
        stepping.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << delayUs;
    }
}
