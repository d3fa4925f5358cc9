// The chat tool bar over the input box: the addressee box, the whisper box
// and the pane-state calls the chat view makes. It stands in for the chat
// input subsystem's tool bar with the same calls.
#pragma once

#include "cbutton.h"
#include "ccombobox.h"
#include "cstatic.h"
#include "cwnd.h"

#include <functional>
#include <utility>
#include <vector>

class CChatToolBar : public CWnd {
public:
    static constexpr UINT kTargetBoxId = 2162, kWhisperBoxId = 2163;
    using UserList = std::vector<std::pair<CString, DWORD>>;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRoomWindow(CWnd* room) { m_pRoom = room; }
    // The room's users, offered when the addressee box opens.
    void SetUserSource(std::function<UserList()> source) { m_source = std::move(source); }

    void SetChatTarget(const CString& name, DWORD userId);
    void GetTargetName(CString& name) const;
    DWORD GetTargetId() const;
    int IsWhisper() const;
    // on: ticks the box when the viewer's rank may whisper.
    void SetWhisper(int on, DWORD viewerRole);
    void SetPaneState(int visible) { m_nPaneVisible = visible; }
    void OnPaneStateChanged() { ++m_nPaneChanges; }
    CWnd* GetGamesPopup() const { return nullptr; }
    void HideGamesPopup() {}
    void ReloadGames() {}
    void AfterSend(const CString&) {}

    int m_nPaneVisible = 1;
    int m_nPaneChanges = 0;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTargetDropDown();
    DECLARE_MESSAGE_MAP()

private:
    int FindTarget(DWORD userId) const;

    CWnd* m_pRoom = nullptr;
    CComboBox m_target;
    CButton m_whisper;
    std::function<UserList()> m_source;
};

// The ranks that may whisper.
bool MayWhisper(DWORD role, DWORD badge);
