// The chat input bar under the chat panes of the big-screen and top-screen
// room windows: the tool bar on top, the entry, the send button and the
// send-mode button. It turns the typed text into a chat record for the room
// window (the send path lives in CChatInputSender), switches between chat
// and the temporary notice, keeps the auto-reply menu and relays the tool
// bar's pane commands to the room window.
#pragma once

#include "chat_rich_edit.h"
#include "chat_tool_bar.h"
#include "skin_button_ex.h"

#include <memory>

struct ChatMsgRecord;
class CChatInputSender;

// What the input bar asks of the room window it belongs to.
class IChatInputOwner : public IChatToolBarRoom {
public:
    // A line shown here only, never sent (a 592-byte chat message record).
    virtual void AddChatMessage(const ChatMsgRecord& record) = 0;
    // The role word of a user present; false when the user is not there.
    virtual bool GetUserRole(DWORD userId, DWORD& role) const = 0;
    // The room's chat-settings flags.
    virtual DWORD RoomSettingsFlags() const = 0;
    // Sends a chat record through the room connection and echoes it; false
    // when it did not leave.
    virtual bool SendChatRecord(const void* record, int length, DWORD target, DWORD target2) = 0;
    // The room was entered through the second partner site.
    virtual bool IsPartnerRoomRv() const = 0;
    virtual void ToggleAutoScroll() = 0;
    virtual void ClearChat() = 0;
    // The horn dialog in notice mode.
    virtual void ShowNoticeDialog() = 0;
};

class CInputChatEdit : public CWnd {
public:
    static constexpr UINT kToolBarId = 2161, kEntryId = 2450, kSendId = 2311, kSendModeId = 2315;
    static constexpr UINT kChatModeItem = 11500, kNoticeModeItem = 11501;

    CInputChatEdit();
    ~CInputChatEdit() override;

    virtual BOOL Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual void SetOwner(IChatInputOwner* owner);
    virtual void ApplyTextFormat(CChatRichEdit& edit);
    // kind 0: by the whisper box; 261 a colour bar; 266 the temporary notice.
    virtual void SendChat(const CString& text, int kind);
    virtual void SendText(const void* data, int bytes, DWORD target, DWORD target2, int kind);
    virtual void SetRegisteredOnly(int on);
    virtual void SetSpeakInterval(unsigned ticks);
    virtual void SetVipOnly(int on);
    virtual void ReapplyTextFormat();
    virtual CChatToolBar* GetToolBar() { return m_pToolBar.get(); }
    virtual void ApplySkin();
    // Item 11502: the auto-answer dialog, modal.
    virtual void EditAutoReply();
    void SetCheckOff();
    // The room's chat settings as they arrive (flag bits 0x01 and 0x10).
    void ApplyRoomChatSettings(DWORD flags, int intervalSeconds);

    BOOL PreTranslateMessage(MSG* msg) override;

    CChatRichEdit& Entry() { return m_entry; }
    CSkinButtonEx& SendButton() { return m_send; }
    int IsNoticeMode() const;
    unsigned Ticks() const;
    const RECT& EntryFrame() const { return m_rcEntryFrame; }

protected:
    CInputChatEdit(bool newStyle);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnEntryReturn(NMHDR*, LRESULT* result);
    afx_msg LRESULT OnAltEnter(WPARAM, LPARAM);
    afx_msg LRESULT OnLengthLimit(WPARAM, LPARAM);
    afx_msg LRESULT OnInsertText(WPARAM kind, LPARAM text);
    afx_msg LRESULT OnSendNow(WPARAM, LPARAM);
    afx_msg LRESULT OnFacePicked(WPARAM, LPARAM face);
    afx_msg void OnSend();
    afx_msg void OnSendModeMenu();
    afx_msg void OnChatMode();
    afx_msg void OnNoticeMode();
    afx_msg void OnStopScroll();
    afx_msg void OnClearChat();
    afx_msg void OnNoticeDialog();
    afx_msg void OnNothing() {}
    afx_msg void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu);
    DECLARE_MESSAGE_MAP()

private:
    class Room;
    bool IsNew() const { return m_bNewStyle; }
    CString SkinFile(const char16_t* name) const;
    void LoadButtons();
    // The viewer and the chat format as they are now.
    void RefreshViewer();
    void AfterSend(bool emptyEntry);
    bool OnAutoReplyCommand(UINT id);

    bool m_bNewStyle = false;
    CChatRichEdit m_entry;
    std::unique_ptr<CChatToolBar> m_pToolBar;
    CSkinButtonEx m_send;
    CSkinButtonEx m_sendMode;
    IChatInputOwner* m_pOwner = nullptr;
    UINT_PTR m_nTimer = 0;
    RECT m_rcEntryFrame{};
    std::unique_ptr<Room> m_room;
    std::unique_ptr<CChatInputSender> m_sender;
};

// The input bar of the big-screen room: its own bitmaps and layout, the new
// tool bar, no speaking for invisible users where the room forbids it, and
// "&" blanked too.
class CNewInputChatEdit : public CInputChatEdit {
public:
    CNewInputChatEdit();
};
