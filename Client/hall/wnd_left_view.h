// The hall's left pane: the room search above the channel tree, with the
// user's favourite and recent rooms first. The last channel list is kept in
// Profile\ChnlInfo.dat so the tree shows at start before the hall answers.
#pragma once

#include "channel_tree_model.h"
#include "left_tree_ctrl.h"
#include "skin_button_ex.h"
#include "sync.h"
#include "wnd_base.h"
#include "zw_edit.h"

#include <vector>

constexpr UINT IDC_LEFT_TREE = 65300, IDC_LEFT_SEARCH_EDIT = 65318, IDC_LEFT_SEARCH_BUTTON = 65319;

// What the pane asks of the main window besides the tree's clicks.
class IHallPaneOwner : public IHallTreeOwner {
public:
    virtual void OpenRoomSearch(const CString& text) = 0;
};

class CWndLeftView : public CWndBase {
public:
    CWndLeftView();
    ~CWndLeftView() override;

    BOOL Create(CWnd* parent, IHallPaneOwner* owner);
    // storeOnly (any thread): keeps a copy of the records. Otherwise (UI
    // thread): shows the records given, or the kept copy when none; save
    // writes the channel file from the kept copy; the copy is then freed.
    void SetChannels(int count, const HallChannelRecord* records, BOOL save, BOOL storeOnly);
    void UpdateOnlineCounts();
    void UpdateFavouritesPage();
    void UpdateRecentPage();
    CString GetItemNote(DWORD_PTR data) const { return m_tree.GetItemNote(data); }
    void ReopenSelectedPage(BOOL checkPartnerSites);
    void LoadSkin(BOOL repaint) override;
    void Search();
    BOOL PreTranslateMessage(MSG* msg) override;

    CLeftTreeCtrl m_tree;
    CZWEdit m_search;
    CSkinButtonEx m_searchButton;
    CChannelTreeModel m_model;
    CString m_channelFile; // Profile\ChnlInfo.dat of the program folder

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnSearchButton() { Search(); }
    afx_msg void OnSearchReturn(NMHDR*, LRESULT* result);
    afx_msg LRESULT OnSearchClicked(WPARAM, LPARAM);
    afx_msg void OnSearchKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPrompt();
    void SetRoomListNote(LONG id, const CString& url);

    IHallPaneOwner* m_owner = nullptr;
    CCriticalSection m_channelLock;
    std::vector<HallChannelRecord> m_stored;
    CBitmap m_header;
};
