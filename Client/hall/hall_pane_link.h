// The main window as its hall panes see it: the left pane's tree clicks,
// card games and room search, and the hall view's page titles.
#pragma once

#include "wnd_hall_view.h"
#include "wnd_left_view.h"

class CMainFrameDlg;

class CHallPaneLink : public IHallPaneOwner, public IHallViewOwner {
public:
    explicit CHallPaneLink(CMainFrameDlg& main) : m_main(main) {}

    bool IsHallReady() override;
    void OnTreeItemAction(HTREEITEM item, DWORD_PTR data, const CString& text) override;
    void OpenCardGame(int index) override;
    void OpenRoomSearch(const CString& text) override;
    void ShowPageTitle(const CString& title) override;

private:
    CMainFrameDlg& m_main;
};
