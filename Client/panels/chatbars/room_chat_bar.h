// One chat bar of a room window that has chat bars instead of a chat view.
// The chat bar's own records collide with the room connection's, so a room
// window reaches its bars only through this: the operations it routes to a
// bar, with the room's own record types passed as they are.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <memory>

class CWnd;
class CWndChatBar;
class IChatViewHost;
class CHtmlDisplayWnd;
struct ChatMsgRecord;
struct RoomUserRecord;
struct GiftNotice;
struct HornNoticeRecord;
struct CarEntranceRecord;
struct PackageGift;

class CRoomChatBar {
public:
    CRoomChatBar();
    ~CRoomChatBar();

    // Before Create: the bar's golden egg and its about-me title button.
    void EnableGoldenEgg();
    void EnableAboutMe();
    // secondary: private, tip and notice lines only.
    bool Create(IChatViewHost* room, UINT id, int partnerId, bool secondary, DWORD style);
    // The bar's window; null while it has none.
    CWnd* Wnd() const;
    CWndChatBar& Bar() { return *m_bar; }
    CHtmlDisplayWnd& Pane();
    // The floating golden egg and the about-me title button, windowless
    // unless enabled.
    CWnd& GoldenEgg();
    CWnd& AboutMe();

    bool ShowRoomChat(const void* record);
    // The entering user's line (wParam low word 1).
    void ShowEnterLine(WPARAM wParam, const RoomUserRecord& user);
    void AddMsgRecord(const ChatMsgRecord& record);
    void AddMsgRecordIfOpen(const ChatMsgRecord& record);
    void AddTimedNotice(const ChatMsgRecord& record);
    void AddHornMessage(const HornNoticeRecord& horn);
    void AddTipLine(const CString& text, const CString& relayText);
    // Gift lines: queued after `base` when it is set, else shown at once
    // when `direct` is set, else queued.
    void AddGiftLines(const GiftNotice& notice, int direct, LONG base);
    void AddGiftSummaryLine(const GiftNotice& notice);
    void AddTimesTip(const CString& giftText, int hits10, int hits50, int hits100, int coupons);
    void AddCarEntranceLine(const CarEntranceRecord& record);
    void AddPackageGiftLine(const PackageGift& gift);
    void AddThanksTip(const CString& html);
    void AddPlainTip(const CString& html);
    // A chat input's record (the chat library's send record, `length` bytes)
    // sent and echoed by the bar; false when it did not go out.
    bool SendChatRecord(const void* record, int length, DWORD target, DWORD target2);
    void AddBannerLine(const RoomUserRecord& user, int kind);
    void AddFlashLine(const CString& height, const CString& width, const CString& movie);
    void AddPromotionLine();
    void ShowAwardSummary(const BYTE* record, size_t size, const CString& text);
    bool SendRawData(const void* data, int length, int kind);
    void BlockAutoReply(LONG userId);
    void UnblockAutoReply(LONG userId);
    void ShowFloatWnd(int show);
    void ToggleAutoScroll();
    void ClearChat();
    void ResetChat();
    void Repaint();
    void MoveFloatWnd(const RECT& now, const RECT& before);
    void LayoutTitleButton();
    // The gift broadcast record for the bar to draw its line (upper: 1).
    void ShowBroadcastLine(int upper, const BYTE* gift);
    CString TimedNoticePart(int part) const;

private:
    std::unique_ptr<CWndChatBar> m_bar;
};
