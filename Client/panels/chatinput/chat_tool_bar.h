// The chat tool bar over a chat entry: the addressee box with "所有人" and
// the five most recent targets, the whisper box, the strip of six icon
// buttons, stop scrolling, the colour bars, the icon legend and the games.
// What concerns sending or the panes goes to its owner (the chat view or an
// input bar); refusals go to the room window as system messages.
#pragma once

#include "icon_legend.h"
#include "cbutton.h"
#include "chat_tool_bar_rules.h"
#include "skin_button_ex.h"
#include "skin_combo_box.h"
#include "skin_tab_bar.h"
#include "zw_static.h"

#include <functional>
#include <memory>

class CChatTargets;
class IChatTargetRoom;
class CWndPopGameBar;


// What the tool bar asks of the room window beyond the target lookups.
class IChatToolBarRoom {
public:
    virtual ~IChatToolBarRoom() = default;
    // 0 when nobody in the room has the name.
    virtual DWORD FindUserIdByName(const CString& name) const = 0;
    virtual bool IsOwnId(DWORD userId) const = 0;
    virtual void ShowSystemMessage(const CString& text, int kind) = 0;
};


class CChatToolBar : public CWnd {
public:
    static constexpr UINT kWhisperBoxId = 2303, kLabelId = 2304, kTargetBoxId = 2305, kStripId = 2319,
                          kFaceCommand = 2306, kQuickPhraseCommand = 2307, kFontCommand = 2308,
                          kStopScrollId = 2309, kClearCommand = 2310, kNoticeCommand = 2173,
                          kColourBarChoiceId = 2313, kBlockCommand = 2314, kGamesId = 2317, kLegendId = 2318,
                          kColourBarId = 2322;

    CChatToolBar();
    ~CChatToolBar() override;

    virtual BOOL Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual void SetTarget(const CString& name, DWORD userId);
    virtual void GetTargetName(CString& name) const;
    virtual DWORD GetTargetId() const;
    virtual void SetWhisper(bool on);
    virtual int IsWhisper() const;
    virtual DWORD OnUserLeft(DWORD userId);
    // The private pane's state, for a pane button these bars do not have.
    virtual void SetPaneState(int) {}
    virtual void OnPaneStateChanged() {}
    virtual CWndPopGameBar* GetGamesPopup() const { return m_pGames; }
    virtual void RememberTarget();
    virtual void CloseIconLegend();
    virtual void SetRoomWindow(IChatToolBarRoom* room);
    virtual void ApplySkin();
    virtual CWnd* GetFacePicker() const { return m_pFacePicker; }
    virtual void ReloadGames();
    virtual void StyleCombo(CSkinComboBox& combo);
    virtual void SetTargetId(DWORD userId);
    virtual void CloseFacePicker();

    // The emoticon picker over the tool strip: the one place it is opened.
    // The picker sends WM_FACE_PICKED to `receiver` and closes itself.
    virtual CWnd* OpenFacePicker(const CRect& stripOnScreen, CWnd* receiver);
    // Menu item 10020: the quick-phrase editor, modal over the parent.
    virtual void EditQuickPhrases();

    void HideGamesPopup();
    int GetColourBarIndex() const { return m_nColourBar; }
    const CChatTargets& Targets() const { return *m_targets; }
    CWnd* IconLegend() const { return m_legendWindow.Window(); }

protected:
    explicit CChatToolBar(ChatToolBarStyle style);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnDestroy();
    afx_msg LRESULT OnLinkClicked(WPARAM, LPARAM) { return 1; }
    afx_msg LRESULT OnLegendClosed(WPARAM, LPARAM);
    afx_msg void OnTargetEdited();
    afx_msg void OnTargetLeft();
    afx_msg void OnTargetChosen();
    afx_msg void OnWhisperClicked();
    afx_msg void OnFaces();
    afx_msg void OnQuickPhrases();
    afx_msg void OnFont();
    afx_msg void OnStopScroll();
    afx_msg void OnClear();
    afx_msg void OnNotice();
    afx_msg void OnColourBarChoice();
    afx_msg void OnBlocking();
    afx_msg void OnGames();
    afx_msg void OnIconLegend();
    afx_msg void OnColourBar();
    DECLARE_MESSAGE_MAP()

private:
    bool IsNew() const { return m_style == ChatToolBarStyle::New; }
    CString SkinFile(const char16_t* name) const;
    void LoadStrip();
    void LoadButton(CSkinButtonEx& button, const char16_t* file, int rows);
    void CreateButton(CSkinButtonEx& button, UINT id, const char16_t* file, int rows, const char16_t* tip);
    void CreateGamesPopup();
    // The combo shows the targets' list and edit text.
    void ShowTargets();
    void Refuse(const CString& text);
    bool ViewerIsGuest() const;
    void TrackMenu(const std::vector<ChatMenuItem>& items);
    void SendToOwner(const CString& text, WPARAM kind);

    ChatToolBarStyle m_style;
    CSkinComboBox m_target;
    CButton m_whisper;
    CZWStatic m_label;
    CSkinTabBar m_strip;
    CWnd* m_pFacePicker = nullptr;
    CSkinButtonEx m_stopScroll;
    CSkinButtonEx m_games;
    CSkinButtonEx m_colourBar;
    CSkinButtonEx m_colourBarChoice;
    CWnd* m_pOwner = nullptr;
    IChatToolBarRoom* m_pRoom = nullptr;
    CWndPopGameBar* m_pGames = nullptr;
    CSkinButtonEx m_legend;
    int m_nColourBar = -1;
    CIconLegendHolder m_legendWindow;
    std::unique_ptr<CChatTargets> m_targets;
    std::unique_ptr<IChatTargetRoom> m_targetRoom; // the room window as the targets ask it
    CString m_sentText; // the text of the last WM_CHAT_INSERT_TEXT, alive while it is handled
};

// The tool bar of the new room look: its own strip order and bitmaps, no
// icon-legend button, and a colour-bar index out of range draws at random.
class CNewChatToolBar : public CChatToolBar {
public:
    CNewChatToolBar();
};
