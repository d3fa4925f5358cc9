// Who hears of a manager's downloads: the main window. Called on the UI
// thread, never from inside a poll, so a handler may delete tasks.
#pragma once

class CHttpDownloadTask;

class IHttpDownloadOwner {
public:
    // The request is open and its response record filled; the body is being
    // read. A task whose status code is 0 could not be opened.
    virtual void OnUrlDownloadOpened(CHttpDownloadTask* task) = 0;
    // The body was read to its end (read result non-zero) or reading failed.
    // The manager deletes the task afterwards.
    virtual void OnUrlDownloadDone(CHttpDownloadTask* task) = 0;

protected:
    ~IHttpDownloadOwner() = default;
};
