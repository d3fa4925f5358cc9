// A skinned popup that plays one Flash program (the golden egg, and the
// games bar's TYPE 2 games) in a player child of its own. The movie gets the
// start call at once and every 15 minutes; its signed results reach the
// owner as WM_GOLDEN_EGG_AWARD (ap, points) and WM_GOLDEN_EGG_RESULT.
#pragma once

#include "dialog_popup.h"
#include "flash_player.h"

#include <memory>

constexpr UINT IDD_FLASH_SHOW = 332;
constexpr UINT IDC_FLASH_SHOW_MOVIE = 1285;

class CDialogFlashShow : public CDialogPopup, private web::FlashPlayerSink {
    DECLARE_DYNAMIC(CDialogFlashShow)
public:
    static const DialogResource kTemplate;
    explicit CDialogFlashShow(CWnd* parent = nullptr);
    ~CDialogFlashShow() override;

    void SetMovie(const CString& path) { m_strMovie = path; }
    void SetInvokeXml(const CString& text) { m_strInvoke = text; }
    void SetSize(int width, int height);
    void SetOwnerWnd(CWnd* owner) { m_pOwner = owner; }
    CWnd* GetOwnerWnd() const { return m_pOwner; }
    const CString& GetMovie() const { return m_strMovie; }

    // The movie's fscommands.
    void OnFSCommand(const CString& command, const CString& args);

protected:
    BOOL OnInitDialog() override;
    void LayoutControls() override;
    virtual void StopTimer();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSizing(UINT edge, RECT* rect);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void OnFSCommand(const std::u16string& command, const std::u16string& args) override;
    void SendInvoke();

    CWnd m_movieWnd;
    std::unique_ptr<web::IFlashPlayer> m_player;
    CString m_strMovie, m_strInvoke;
    UINT_PTR m_nTimer = 0;
    int m_nWidth = 0, m_nHeight = 0;
    CWnd* m_pOwner = nullptr;
};
