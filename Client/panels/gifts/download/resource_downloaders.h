// The four picture downloaders: missing gift pictures of a new catalogue
// (the room window's), event pictures, package prop pictures and the
// activity's two movies (the main window's). Each posts its done or failed
// message to its owner once per run.
#pragma once

#include "resource_downloader.h"
#include "threadqueue.h"

struct ResourceHost {
    CString host = u"127.0.0.1";
    int port = 80;
};

class CGiftImageDownloader : public CResourceDownloader {
public:
    static constexpr UINT kDone = WM_USER + 850, kFailed = WM_USER + 851;
    explicit CGiftImageDownloader(OwnerPost post) : CResourceDownloader(kDone, kFailed, std::move(post)) {}

    // ktv: the room is a KTV room (kind 11).
    int Init(HWND owner, LONG partnerId, bool ktv);
    // Into "Item" (the client's own partner), "Item<partner>" or "Item_KTV".
    void Start(const std::vector<GiftImageJob>& jobs, const ResourceHost& host);

private:
    LONG m_partnerId = 0;
    bool m_ktv = false;
};

class CEventResDownloader : public CResourceDownloader {
public:
    static constexpr UINT kDone = WM_USER + 865, kFailed = WM_USER + 866;
    explicit CEventResDownloader(OwnerPost post) : CResourceDownloader(kDone, kFailed, std::move(post)) {}

    int Init(HWND owner, LONG partnerId);
    // Into "Event", from "Res/images/act/"; an event path without a plain
    // file name fails the run.
    void Start(const std::vector<EventPaths>& events, const ResourceHost& host);
    LONG PartnerId() const { return m_partnerId; }

private:
    LONG m_partnerId = 0;
};

class CPackageImageDownloader : public CResourceDownloader {
public:
    static constexpr UINT kDone = WM_USER + 852, kFailed = WM_USER + 853;
    explicit CPackageImageDownloader(OwnerPost post) : CResourceDownloader(kDone, kFailed, std::move(post)) {}

    int Init(HWND owner) { return InitOwner(owner); }
    // Into "Package", from the host the first picture URL names (a port
    // written in the URL is taken; else `port`). An empty list starts
    // nothing and posts nothing.
    void Start(const std::vector<CString>& pictureUrls, int port = 80);
};

class CActivityDownloader : public CResourceDownloader {
public:
    static constexpr UINT kDone = WM_USER + 854, kFailed = WM_USER + 855;
    explicit CActivityDownloader(OwnerPost post) : CResourceDownloader(kDone, kFailed, std::move(post)) {}

    int Init(HWND owner) { return InitOwner(owner); }
    // "Activity.swf" and "Effect.swf" into "Activity".
    void Start(const CString& activityPath, const CString& effectPath, const ResourceHost& host);
};

// The host that diy.ini [OTHERS] names under the key ("127.0.0.1" when
// missing), on the port of [OTHERS] ResourcePort (80 when missing).
ResourceHost ResourceHostSetting(const char16_t* key);
