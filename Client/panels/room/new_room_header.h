// The caption bar of the big-screen and game-screen rooms: the caption
// buttons, online switch and window dragging of the room caption bar, with
// a logo and the room's information, a room-menu picture, a settings
// picture, and a ticker scrolling the room's most recent gift with its
// picture.
#pragma once

#include "prop_records.h"
#include "recent_gift.h"
#include "room_header.h"

class CWndNewRoomHeader : public CWndRoomHeader {
    DECLARE_DYNAMIC(CWndNewRoomHeader)
public:
    static constexpr UINT_PTR kGiftTickerTimer = 1001;
    static constexpr UINT kGiftTickerMs = 50;
    static constexpr COLORREF kTickerBack = 0x643357;

    CWndNewRoomHeader();
    ~CWndNewRoomHeader() override;

    void SetRoomInfo(const CString& text, int number) override;
    void Draw(CDC* dc) override;
    void ReloadSkin() override;
    // Builds the ticker line from a gift record as the room receives it
    // (`size` bytes) and (re)starts the ticker.
    void AddRecentGift(const BYTE* record, size_t size);

    // What the ticker shows now.
    CString GetTickerLine() const;
    const CString& GetSenderText() const { return m_strSender; }
    const CString& GetReceiverText() const { return m_strReceiver; }
    const CString& GetNoteText() const { return m_strNote; }
    const CString& GetTimeText() const { return m_strTime; }
    int GetGiftTickerOffset() const { return m_nScroll; }
    int GetGiftTickerWidth() const { return m_nTextWidth; }
    bool HasGiftPicture() const { return m_gift.IsValid(); }
    bool IsGiftTickerRunning() const { return m_nGiftTimer != 0; }
    const CString& GetRoomInfoText() const { return m_strInfo; }

    CRect m_rcRoomMenu, m_rcGiftTicker;

protected:
    // A prop of the room's catalogue; false when it has none with the id.
    virtual bool LookUpProp(LONG propId, PropInfo& out) const;
    // The full path of a gift's picture.
    virtual CString GiftPicturePath(LONG propId) const;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void LoadBitmaps();
    void DeleteBitmaps();
    void DrawRoomInfo(CDC* dc);
    void DrawGiftTicker(CDC* dc);
    int MeasureTicker(CDC* dc) const;

    HBITMAP m_hTopLeft = nullptr, m_hTopMid = nullptr, m_hTopRight = nullptr, m_hMax = nullptr, m_hMin = nullptr,
            m_hClose = nullptr, m_hStore = nullptr, m_hStatus = nullptr, m_hRoomSetting = nullptr,
            m_hMainSetting = nullptr;
    CPngPicture m_gift, m_logo;
    CString m_strSender, m_strReceiver, m_strAmount, m_strPropName, m_strNote, m_strTime;
    int m_nGiftWidth = 0;
    int m_nScroll = 0, m_nTextWidth = 0;
    UINT_PTR m_nGiftTimer = 0;
    CString m_strInfo;
    int m_nInfoNumber = 0;
    int m_bRoomMenuHover = 0;
};
