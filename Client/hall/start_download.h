// The start-up download of the configured file (diy.ini JDLink into
// JDPath): a file left by an earlier start is resumed.
#pragma once

#include "http_download_manager.h"

class CStartDownload : public IHttpDownloadOwner {
public:
    // Nothing without an http(s) link.
    void Start();
    // The file is complete (this run fetched it, or it was already).
    bool IsDone() const { return m_bDone; }
    void Stop() { m_downloads.DeleteAll(); }

    void OnUrlDownloadOpened(CHttpDownloadTask* task) override {}
    void OnUrlDownloadDone(CHttpDownloadTask* task) override;

private:
    CHttpDownloadManager m_downloads{this};
    bool m_bDone = false;
};
