// The panels of who waits for a seat: CWndMaixuBar lists the users queued
// for the public mic ("麦序(%d)", the top-screen room), CWndNewMaixuBar the
// users on private seats ("私麦(%d人)", the big-screen and game-screen
// rooms). Each keeps its rows in step with the mic-queue changes its room
// hands it, folds by the button in its caption band and shows a
// two-dimensional code while its list is empty.
//
// Use: construct, Create(u"", WS_CHILD | WS_VISIBLE, rect, roomWindow, id)
// with the room window as parent (or SetRoom first for another host), then
// MoveWindow it. The room calls UpdateQueue (UpdatePrivateMic) from its mic
// events, RemoveUser or RemoveUserRecord when a user leaves, RemoveAllUsers
// on its reset, and sizes the bar when told it folded (OnMicQueueFolded).
#pragma once

#include "cstatic.h"
#include "mic_bar_room.h"
#include "mic_queue_model.h"
#include "skin_button_ex.h"

#include <memory>
#include <optional>

class CWideUserList;

constexpr UINT IDC_MAIXU_FOLD = 0xFFF4, IDC_MAIXU_LIST = 2155;

class CWndMaixuBar : public CStatic {
    DECLARE_DYNAMIC(CWndMaixuBar)
public:
    CWndMaixuBar() : CWndMaixuBar(MicQueueBarKind::PublicQueue) {}
    ~CWndMaixuBar() override;

    // Remembers the parent as the owning room window when it is one.
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    // The room the bar serves; not owned. Takes the place of the parent's.
    void SetRoom(IMicBarRoom* room) { m_pRoom = room; }

    // One mic-queue change; the record of its user as the room holds it now.
    std::optional<RoomUserRecord> UpdateQueue(const MicQueueChange* change);
    void AddUserInOrder(const RoomUserRecord* user);
    void RemoveUser(int userId);
    void RemoveUserRecord(const RoomUserRecord* user);
    void RemoveAllUsers();
    // The user next in line (the first row), if any.
    std::optional<RoomUserRecord> WalkQueue() const;
    // Flips the fold button and tells the room.
    void OnFoldButton();

    const CMicQueueModel& Model() const { return m_model; }
    const CString& GetCaption() const { return m_strCaption; }
    CSkinButtonEx& FoldButton() { return m_btnFold; }

protected:
    explicit CWndMaixuBar(MicQueueBarKind kind);
    // What the private-mic bar does differently.
    virtual const char16_t* FoldPicture() const { return u"Maixubar_HIde_btn.bmp"; }
    virtual int ListTop() const { return 24; }
    virtual void PlaceFoldButton(const CRect& client);
    virtual void Paint(CDC* dc, const CRect& client);
    virtual bool IsFoldClick(CPoint point) const;
    virtual void LoadPictures();
    void AfterRowsChanged();
    void DrawCaptionBand(CDC* dc, const CRect& client, HBITMAP band) const;
    void DrawCode(CDC* dc, const CRect& client, int bandHeight) const;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    CString m_strCaption;
    std::unique_ptr<CWideUserList> m_pList;
    CSkinButtonEx m_btnFold;
    CMicQueueModel m_model;
    HBITMAP m_hCode = nullptr;
    IMicBarRoom* m_pRoom = nullptr;
};

class CWndNewMaixuBar : public CWndMaixuBar {
    DECLARE_DYNAMIC(CWndNewMaixuBar)
public:
    CWndNewMaixuBar() : CWndMaixuBar(MicQueueBarKind::PrivateMics) {}
    ~CWndNewMaixuBar() override;

    std::optional<RoomUserRecord> UpdatePrivateMic(const MicQueueChange* change) { return UpdateQueue(change); }

protected:
    const char16_t* FoldPicture() const override { return u"Maixubar_HIde_btn2.bmp"; }
    int ListTop() const override { return 26; }
    void PlaceFoldButton(const CRect& client) override;
    void Paint(CDC* dc, const CRect& client) override;
    bool IsFoldClick(CPoint point) const override;
    void LoadPictures() override;

    HBITMAP m_hIcon = nullptr; // simai.bmp
};
