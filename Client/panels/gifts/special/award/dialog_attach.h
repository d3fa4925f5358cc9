// The lucky-award strip: 532 x 28 pixels over the room's chat pane, one line
// per award ("%d." sender 送出 gift 后得到 N倍奖金 共 digits 点券！), scrolling
// to the newest, shaking for a 500x win, closing itself ten seconds after it
// came to rest without the pointer over it. Its owner (the chat view or chat
// bar) gets WM_USER + 532 after the window is gone and deletes it.
#pragma once

#include "award_strip.h"
#include "cdialog.h"
#include "cgdiobject.h"
#include "skin_picture.h"

#include <functional>
#include <set>

constexpr UINT IDD_ATTACH = 345;
constexpr UINT WM_AWARD_STRIP_CLOSED = WM_USER + 532;

class CDialogAttach : public CDialog, private IModelTimers, private IAwardStripRoom {
public:
    static const DialogResource kTemplate;
    static constexpr int kWidth = 532, kHeight = 28;

    explicit CDialogAttach(CWnd* parent);
    ~CDialogAttach() override;

    // Creates the strip hidden, owned by its owner window.
    BOOL Create();
    void SetOwnerWnd(CWnd* owner) { m_pOwner = owner; }
    // The room window: its minimized state stops showing and shaking.
    void SetTopWnd(CWnd* room) { m_pTop = room; }
    // How senders are named when a notice carries no names (the room's table).
    using UserLookup = std::function<bool(LONG userId, CString& name)>;
    void SetUserLookup(UserLookup lookup) { m_userLookup = std::move(lookup); }
    // Tests answer the lookups themselves.
    void SetRoom(IAwardStripRoom* room) { m_pRoomOverride = room; }

    void AddAwardList(const BYTE* notice, size_t size);
    void AddAwardSummary(const BYTE* summary, size_t size, const CString& senderName);

    const CAwardStrip& Strip() const { return m_strip; }
    bool TimerRunning(UINT id) const { return Running(id); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseHover(WPARAM, LPARAM);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void Start(UINT id, UINT ms) override;
    void Stop(UINT id) override;
    bool Running(UINT id) const override { return m_running.count(id) != 0; }
    bool HasProp(LONG propId) override;
    bool GetUserName(LONG userId, CString& name) override;
    bool ViewerIsSysManager() override;
    IAwardStripRoom& Room() { return m_pRoomOverride ? *m_pRoomOverride : *this; }

    bool TopMinimized() const;
    void ShowAndScroll();
    void DrawLine(CDC* dc, const AwardLine& line, int y, int slot);
    int DrawDigits(CDC* dc, LONG amount, int x, int y);

    HBITMAP m_hBack = nullptr, m_hUp = nullptr, m_hDown = nullptr, m_hMid = nullptr, m_hFirst = nullptr,
            m_hLast = nullptr;
    CAwardStrip m_strip{*this};
    int m_upState = 0, m_downState = 0;
    CRect m_upRect, m_downRect;
    CWnd* m_pTop = nullptr;
    CWnd* m_pOwner = nullptr;
    std::set<UINT> m_running;
    bool m_tracking = false;
    CSkinPicture m_pictures[2];
    LONG m_pictureProps[2] = {0, 0};
    UserLookup m_userLookup;
    IAwardStripRoom* m_pRoomOverride = nullptr;
    CFont m_boldFont;
};

// The strip that is open now, if any (the chat view's or the chat bar's).
extern CDialogAttach* g_pCurrentAwardWnd;
