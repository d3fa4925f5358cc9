// CGiftShowWnd: one gift announcement (the gift's picture, the sender,
// "送给", the receiver, the count with the gift's unit and name, the message)
// as outlined, shadowed text on a strip whose white is see-through. The room
// window makes one per announcement, slides it across the room and
// destroys it.
#pragma once

#include "cwnd.h"
#include "gift_notice_record.h"
#include "ole_picture.h"
#include "prop_records.h"

#include <functional>
#include <memory>
#include <vector>

class CTextDrawer;

// What the strip asks of its room.
class IGiftShowRoom {
public:
    // 1 and a copy of the catalogue's entry, else 0.
    virtual int GetPropInfo(LONG propId, PropInfo& out) const = 0;
    virtual int GetRoomKind() const = 0;
    // The name of a user of the room, empty when not there.
    virtual CString GetRoomUserName(LONG userId) const = 0;

protected:
    ~IGiftShowRoom() = default;
};

// The gift's picture under the program folder, in the folder the picture
// downloader fills for that partner and room kind.
CString GiftShowPicture(LONG propId, LONG partnerId, int roomKind);

class CGiftShowWnd : public CWnd {
public:
    // The width GetContentWidth gives before anything is prepared.
    static constexpr int kUnpreparedWidth = 1366;

    CGiftShowWnd();
    ~CGiftShowWnd() override;

    // A hidden popup of 500 x 48 at (0, 0), the owner its parent.
    BOOL Create(CWnd* owner, IGiftShowRoom* room);
    void SetPartnerId(LONG partnerId) { m_nPartnerId = partnerId; }
    void PrepareGift(const GiftNotice& notice);
    // One text, its line breaks taken out.
    void ShowMessage(const CString& text);
    int GetContentWidth() const { return m_nContentWidth != 0 ? m_nContentWidth : kUnpreparedWidth; }

    // What is shown, for tests: the texts in order and where each starts.
    struct Piece {
        CString text;
        COLORREF color;
        int x;
    };
    const std::vector<Piece>& Pieces() const { return m_pieces; }
    // Tests measure with a rule of their own: a text's width in pixels. An
    // empty rule measures with the strip's font again.
    static void SetMeasurer(std::function<int(const CString&)> measure);
    bool HasPicture() const { return m_pPicture != nullptr; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    void AddPiece(const CString& text, COLORREF color, int x);
    void ReleaseShow();

    IGiftShowRoom* m_pRoom = nullptr;
    IPicture* m_pPicture = nullptr;
    std::vector<Piece> m_pieces;
    std::vector<std::unique_ptr<CTextDrawer>> m_drawers;
    int m_nContentWidth = 0;
    int m_nTextHeight = 0;
    LONG m_nPartnerId = 0;
};
