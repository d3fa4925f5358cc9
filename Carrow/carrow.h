// Carrow: the library through which the main program logs in and keeps in
// touch with the community's login, service and channel servers. The facade
// is made and freed by the two exports; most operations set a value in the
// worker or hand it a request, and results come back through ICarrowNotify.
#pragma once

#include "carrow_notify.h"

#define CARROW_API __attribute__((visibility("default")))

class CCarrowThread;
struct CarrowSettings;

class CCarrow {
public:
    virtual void SetUserId(LONG userId, LONG value);
    // 0 when the worker started; -1 when one exists or it cannot start.
    virtual LONG Init();
    virtual void Uninit();
    virtual void SetNotify(ICarrowNotify* notify);
    // IPv4 address in network order, port in host order.
    virtual void SetLoginServer(DWORD address, LONG port);
    virtual DWORD GetLocalIp();
    virtual void GetLoginResult(ClientLoginResult* result);
    virtual void GetUserRecord(HallUserRecord* user);
    // Starts the client login; returns the local address.
    virtual DWORD Login(LONG clientVersion, LONG value2, LONG value3, LONG value4, LONG value5);
    virtual LONG LoginAccount(AccountLoginRecord record);
    virtual LONG RefreshAccount(LONG value);
    virtual LONG DownloadUpdater();
    // Word sum of a file (a client path); 0 when it cannot be opened.
    virtual DWORD GetFileWordSum(const char16_t* path);
    virtual void SetChannelServer(DWORD address, LONG port);
    virtual LONG SendReport(const void* data, LONG length, LONG value);
    virtual LONG SetNoticePeriod(LONG sequence, LONG period);
    virtual LONG SetIdListPeriod(LONG a, LONG b, LONG periodSeconds);
    virtual LONG PostEmptyRequest(WPARAM wParam, LPARAM lParam);
    virtual LONG EnableBulletins(LONG flag);
    virtual LONG PostUnhandled(LPARAM lParam);
    virtual LONG DownloadFile(const char* nameOrUrl);
    virtual void SetProgressWindow(HWND window, UINT message);
    virtual void CancelDownload();
    virtual LONG SetServiceRequest(LONG a, LONG b, LONG c, const char* text, LONG length);
    virtual LONG SetServiceRequestEx(LONG a, LONG b, LONG c, LONG d, const char* text, LONG length);
    virtual LONG QueryProgramUrl(LONG programId, LONG t);
    virtual LONG QueryValue();
    // Called about once a second: drives the periodic requests.
    virtual void OnTimer(DWORD elapsedMs);
    // Copies up to 10 entries that fit in sizeBytes; returns their number.
    virtual LONG GetServerList(PartnerSite* buffer, LONG sizeBytes);
    virtual LONG GetLoginValue();
    virtual void QueryRoomServer(WPARAM wParam, LPARAM lParam);
    virtual void SetClientValue1(LONG value);
    virtual void SetClientValue2(LONG value);
    virtual void SetNoticeInterval(LONG seconds);
    virtual void EnableChannelKeepAlive(LONG flag);
    virtual void SetClientPair(LONG a, LONG b);
    // Last channel round trip in ms; 0xffff without a worker.
    virtual LONG GetRoundTrip();
    virtual void ReconnectList();
    virtual void SetListVersion(LONG value);
    // Narrow host name; empty selects the configured login host.
    virtual void SetLoginHost(const char* host);
    virtual void RequestText(WPARAM wParam, LONG a, LONG b);
    virtual void RequestText2(WPARAM wParam, LONG value);
    virtual void OpenAccountStream(LONG userId, const char* signText);
    virtual void OpenPackageStream(WPARAM wParam);
    virtual void QueryActivities();

    // Init with other servers' ports and shorter waits (tests).
    LONG InitWithSettings(const CarrowSettings& settings);

private:
    CCarrowThread* m_worker = nullptr;
};

extern "C" {
// A new facade with no worker, or null when memory is exhausted.
CARROW_API CCarrow* CreateCarrowObject();
// Uninit, then frees the facade; null is ignored.
CARROW_API void ReleaseCarrowObject(CCarrow* carrow);
}
