// CFlashHostWnd: plays one Flash movie in a frameless popup of its own that
// never takes activation, and turns the movie's fscommands into messages to
// the window that created it. A transparent (layered) host shows the windows
// below wherever the movie draws nothing. The movie runs in Ruffle (the
// player of platform/web); the class id stays the Flash control's so owners
// read as they always did.
#pragma once

#include "cwnd.h"
#include "flash_player.h"
#include "game_result.h"
#include "winerror.h"

#include <memory>

constexpr UINT WM_FREE_GIFT_CLICKED = WM_USER + 100;
constexpr UINT WM_GOLDEN_EGG_RESULT = WM_USER + 2006;
constexpr UINT WM_GOLDEN_EGG_AWARD = WM_USER + 2007;

struct FlashClassId {
    DWORD data1;
    WORD data2, data3;
    BYTE data4[8];
    bool operator==(const FlashClassId&) const = default;
};
// {D27CDB6E-AE6D-11CF-96B8-444553540000}
constexpr FlashClassId CLSID_ShockwaveFlash = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

using DISPID = long;
constexpr WORD kDispatchMethod = 0x1;
constexpr DISPID kDispidReadyStateChange = -609, kDispidProgress = 1958, kDispidFSCommand = 150,
                 kDispidFlashCall = 197;

// Where Create puts the window: centred in the area (mode 0), or centred
// 22 pixels to the left and 50 below the area's top (mode 1).
POINT FlashHostPosition(const RECT& area, int width, int height, int placeMode);

class CFlashHostWindow;
class CFlashBadgeLayer;
class CToolTipCtrl;
class IPicture;

class CFlashHostWnd : public web::FlashPlayerSink {
public:
    CFlashHostWnd();
    virtual ~CFlashHostWnd();
    CFlashHostWnd(const CFlashHostWnd&) = delete;
    CFlashHostWnd& operator=(const CFlashHostWnd&) = delete;

    void SetMovie(const CString& path);
    const CString& GetMovie() const { return m_strMovie; }
    void SetClickUrl(const CString& url);
    void SetBadgeCount(int count);
    int GetBadgeCount() const { return m_nBadgeCount; }
    void SetAutoPlay(int play) { m_bAutoPlay = play; }
    void MarkStarted() { m_bStarted = 1; }
    int IsStarted() const { return m_bStarted; }
    // Sends an ExternalInterface call (<invoke> XML) to the movie now, when
    // it plays, and again every 15 minutes.
    void CallFlashFunction(const CString& invokeText);
    HWND GetBadgeWindow() const;

    // 1 when the movie is on its way or there is none to show, 0 when the
    // player could not start.
    virtual int Create(const FlashClassId& classId, DWORD exStyle, DWORD style, HWND parent, HINSTANCE instance);
    // Stops the movie and closes the window (from the queue); the owner
    // deletes the object.
    void Close();
    // The player draws the movie itself; this draws what goes over it: the
    // free-gift badge's heart and count (badge mode 1), on a layer above the
    // player, now.
    virtual void PaintLayered(HDC dc, const RECT* rect, BOOL erase);
    virtual void OnErrorClassNotReg() {}
    virtual bool OnBeforeShowingContent();
    virtual bool OnAfterShowingContent();
    // The event table of the control's events; params last argument first.
    virtual HRESULT Invoke(DISPID dispid, WORD flags, const std::vector<CString>& params);
    virtual void OnFSCommand(const CString& command, const CString& args);

    HWND GetHostWindow() const { return m_hHost; }

    // Written by owners before Create.
    int m_nHeight = 0, m_nWidth = 0;
    int m_nPlaceMode = 0;
    RECT m_rcPlace = {};
    int m_nBadgeMode = 0;
    CWnd* m_pTooltipParent = nullptr;

private:
    friend class CFlashHostWindow;
    friend class CFlashBadgeLayer;
    // The badge at the host's client coordinates; layer's origin in them.
    void PaintBadge(HDC dc, POINT origin);
    void CreateBadgeLayer();
    void PlaceBadge();
    LRESULT HostProc(UINT message, WPARAM wParam, LPARAM lParam);
    void PlaceControl();
    void Repaint();
    CString ActivityTip() const;
    // The player's news.
    void OnMovieLoaded(bool ok, const web::FlashMovieInfo& info, const std::u16string& reason) override;
    void OnFSCommand(const std::u16string& command, const std::u16string& args) override;
    void OnPlayerMouse(UINT message, POINT point) override;
    void SendInvoke();

    FlashClassId m_clsid = {};
    std::unique_ptr<web::IFlashPlayer> m_player;
    CFlashHostWindow* m_window = nullptr; // deletes itself when destroyed
    CFlashBadgeLayer* m_badgeLayer = nullptr; // owned by the host window, deletes itself
    IPicture* m_heart = nullptr;
    HWND m_hHost = nullptr;
    HWND m_hParent = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_bLayered = 0;
    CString m_strMovie;
    bool m_repaintTimer = false, m_resendTimer = false;
    CString m_strInvoke;
    CString m_strClickUrl;
    int m_bClick = 0;
    int m_nBadgeCount = 0;
    std::unique_ptr<CToolTipCtrl> m_tooltip;
    int m_nFlashVersion = 0;
    int m_bStarted = 0;
    int m_bAutoPlay = 1;
};
