// The frame the four picture downloaders share: one Pellow download object,
// one file requested at a time from Pellow's thread as the previous one
// ends, and one completion message posted to the owner window when the run
// is through or a step fails.
#pragma once

#include "pellow.h"
#include "resource_names.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// Posts a message with lParam 0 to a window; called on Pellow's thread.
using OwnerPost = std::function<void(HWND owner, UINT message, WPARAM wParam)>;

// Where a run fetches from and into.
struct ResourceRun {
    CString folder; // below the program folder
    CString host;
    int port = 80;
    std::vector<ResourceRequest> requests;
};

class CResourceDownloader : public IDownloadNotify {
public:
    CResourceDownloader(UINT doneMessage, UINT failedMessage, OwnerPost post);
    // Stops the download object: its thread must not outlive the sink.
    virtual ~CResourceDownloader();
    CResourceDownloader(const CResourceDownloader&) = delete;
    CResourceDownloader& operator=(const CResourceDownloader&) = delete;

    // Remembers the owner and makes the download object on first use; 0
    // when it cannot be made.
    int InitOwner(HWND owner);
    void Commit();
    // Forgets the owner, so that nothing more is posted; with stop also
    // stops and frees the download object.
    void Release(bool stop);

    bool HasDownloadObject() const { return m_shell.load() != nullptr; }

    void OnMessage(const WCHAR*) override {}
    void OnFinished(int result) override;

protected:
    // Requests the run's first file; a run without requests is done at once.
    void StartRun(ResourceRun run);
    // A run that cannot start (a bad name in its list).
    void FailRun() { Post(m_failed, 1); }

private:
    void Post(UINT message, WPARAM wParam);
    void Request(size_t step);

    const UINT m_done, m_failed;
    OwnerPost m_post;
    // Held while posting, so that after Release returns nothing is posted.
    std::mutex m_ownerLock;
    HWND m_owner = nullptr;
    std::atomic<CDownloadShell*> m_shell{nullptr};
    // Set before the first request goes to Pellow's thread, read there.
    std::vector<ResourceRequest> m_requests;
    std::atomic<size_t> m_step{0};
};
