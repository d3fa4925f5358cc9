// One large file from a loopback HTTP server, fetched three ways in the same
// run: by the download engine of the updater and Pellow, by Carrow's
// HttpFetch into a file, and by the curl program as the baseline. Each way
// runs several rounds, interleaved, and the best round of each counts, so a
// busy machine slows every side alike.
//
//   http_download_bench [megabytes] [rounds]     (default 200 MB, 5 rounds)
#include "download.h"
#include "http_fetch.h"
#include "http_server.h"
#include "temp_folder.h"
#include "textconv.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

// Handed to posix_spawnp so that curl runs with this program's environment.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The start value is fixed, so every run serves the same bytes. The shared pointer lets the
// server's answers refer to one copy instead of duplicating the whole file.
std::shared_ptr<const std::string> Content(size_t bytes)
{
    auto content = std::make_shared<std::string>(bytes, '\0');
    unsigned x = 0x12345678;
    for (char& c : *content) { // cheap bytes that do not compress to nothing
        x = x * 1103515245u + 12345u;
        // Takes the top eight bits, because the low bits of such a generator repeat after short
        // cycles.
        c = static_cast<char>(x >> 24);
    }
    return content;
}

long long FileSize(const std::string& path)
{
    struct stat st;
    // A missing file gives -1, which can never equal the expected size.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

bool RunCurl(const std::string& url, const std::string& out)
{
    // No shell is involved, so the asterisk reaches curl as it stands and turns proxies off for
    // every host. With -f an HTTP error becomes a failing exit code.
    std::vector<std::string> args = {"curl", "-s", "-f", "--noproxy", "*", "-o", out, url};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change before the program is
    // started.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // Waiting also keeps the time honest, as the fetch is over only when curl has exited. Death by
    // a signal counts as failure.
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Way {
    const char* name;
    std::function<bool(const std::string& out)> fetch;
    // Larger than any real round, so the first one always replaces it.
    double best = 1e9; // seconds
};

} // namespace

int main(int argc, char** argv)
{
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    // Megabytes are counted as 1,048,576 bytes, so 200 become 209,715,200.
    const size_t bytes = megabytes << 20;
    const auto content = Content(bytes);
    fake::HttpServer server([&](const fake::HttpRequest&) {
        fake::HttpResponse r;
        r.headers.emplace_back("Content-Type", "application/octet-stream");
        r.sharedBody = content;
        return r;
    });
    TempFolder folder;
    const std::string url = server.baseUrl() + "/big.bin";

    std::vector<Way> ways;
    // Has to stay the first entry, because the baseline is read from ways[0]. Its time includes
    // starting the process.
    ways.push_back({"curl program", [&](const std::string& out) { return RunCurl(url, out); }});
    ways.push_back({"download engine", [&](const std::string& out) {
                        CDownload engine;
                        engine.SetServer(u"127.0.0.1", server.port());
                        return engine.DownloadFile(u"/big.bin", CString(Utf8ToWide(out)), static_cast<int>(bytes)) ==
                               0;
                    }});
    ways.push_back({"HttpFetch (file)", [&](const std::string& out) {
                        HttpFetchRequest request;
                        request.host = "127.0.0.1";
                        request.port = server.port();
                        request.remotePath = "/big.bin";
                        request.localFile = CString(Utf8ToWide(out));
                        return HttpFetch(request) == 0;
                    }});

    for (int round = 0; round < rounds; ++round) {
        for (Way& way : ways) {
            const std::string out = folder.file("out.bin");
            auto start = Clock::now();
            // Only the fetch lies between the two clock readings. The size check and the removal
            // of the file are not timed.
            bool ok = way.fetch(out);
            double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            // One failed or incomplete fetch ends the whole bench, since a short file would look
            // like a fast round.
            if (!ok || FileSize(out) != static_cast<long long>(bytes)) {
                std::fprintf(stderr, "%s: the fetch failed\n", way.name);
                return 1;
            }
            // Each fetch starts without an old file, so a leftover of the right size cannot pass
            // for a new download.
            std::remove(out.c_str());
            way.best = std::min(way.best, seconds);
        }
    }

    // The last column is speed relative to curl: if curl needs 100 ms and another way 125 ms, it
    // shows 80.0 %.
    const double baseline = ways[0].best;
    std::printf("%zu MB from loopback, best of %d rounds\n", megabytes, rounds);
    for (const Way& way : ways)
        std::printf("  %-18s %8.1f ms %8.0f MB/s %6.1f %% of curl\n", way.name, way.best * 1000,
                    static_cast<double>(megabytes) / way.best, baseline / way.best * 100);
    return 0;
}
