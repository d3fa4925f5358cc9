// Pellow: downloads single resource files (gift, event and package pictures,
// the activity movie) on a worker thread of its own into a staging folder,
// reports each file's end to the caller's sink, and on request moves what was
// staged into the target folder. The caller sees only these two interfaces.
#pragma once

#include "wintypes.h"

#define PELLOW_API __attribute__((visibility("default")))

// Implemented by the caller; both are called on Pellow's worker thread, so a
// sink posts to its window rather than touching it.
class IDownloadNotify {
public:
    // A failure text for the user; it lives only during the call.
    virtual void OnMessage(const WCHAR* text) = 0;
    // One request has ended: always 1, after a success and after a failure
    // (announced by OnMessage just before). The next DownloadProp may come
    // from inside this call.
    virtual void OnFinished(int done) = 0;

protected:
    ~IDownloadNotify() = default;
};

// One shell per batch: created, initialised, given a sink, started, asked for
// files one at a time, committed, stopped and released. A stopped shell is not
// started again.
class CDownloadShell {
public:
    virtual void Initialize() = 0;
    // Stops the worker and deletes what was staged and not committed.
    virtual void Stop() = 0;
    virtual void SetNotify(IDownloadNotify* sink) = 0;
    // Files go to stagingBase + "/$Temp$" and are committed into targetFolder
    // (paths of MAX_PATH characters or more are ignored). Non-zero once the
    // worker runs.
    virtual int Start(const WCHAR* targetFolder, const WCHAR* stagingBase, const WCHAR* server, int port) = 0;
    // Both are texts of at most MAX_PATH characters with their terminator:
    // the file's name below the staging folder and its path on the server.
    // Without a started worker nothing happens.
    virtual void DownloadProp(const WCHAR* name, const WCHAR* remotePath) = 0;
    // Moves the staged files over the target folder.
    virtual void CommitItems() = 0;

protected:
    ~CDownloadShell() = default;
};

extern "C" {
// Null when memory is short. Call Initialize first.
PELLOW_API CDownloadShell* CreateDownloadObject();
// Stops a shell and frees it; null is ignored. Never from inside the sink.
PELLOW_API void ReleaseDownloadObject(CDownloadShell* shell);
}
