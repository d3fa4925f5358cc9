/*
 * Fills and lays out the channel tree and runs the room search box above it. Channel records can
 * arrive on another thread: SetChannels first stores a copy, and a later call on the UI thread
 * moves it into the model, the tree and, on request, the channel file. The favourite and recent
 * entries carry their page address as a note, which is rebuilt after each refill. Searches come
 * from the button, the Enter key or an edit notification and end in Search, which passes accepted
 * text to the owner.
 */
#include "wnd_left_view.h"

#include "channel_file.h"
#include "global_data.h"
#include "hall_page_links.h"
#include "memory_dc.h"
#include "room_search_rule.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "web_links.h"

#include <mutex>

namespace {

constexpr COLORREF kPromptColor = 0x999999, kTypingColor = 0x666666;

ChannelTreeRules TreeRules()
{
    ChannelTreeRules rules;
    rules.noGame = g_GlobalData.NoGame == 1;
    // A channel without an entry, or with image 0, gets the default image.
    rules.imageOf = [](LONG id) {
        auto it = g_GlobalData.ChannelOrder.find(id);
        return it == g_GlobalData.ChannelOrder.end() || it->second == 0 ? g_GlobalData.DefaultChannelIndex
                                                                         : it->second;
    };
    return rules;
}

} // namespace

BEGIN_MESSAGE_MAP(CWndLeftView, CWndBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_LEFT_SEARCH_BUTTON, OnSearchButton)
    ON_NOTIFY(NM_RETURN, IDC_LEFT_SEARCH_EDIT, OnSearchReturn)
    ON_MESSAGE(WM_LEFT_SEARCH, OnSearchClicked)
    ON_EN_KILLFOCUS(IDC_LEFT_SEARCH_EDIT, OnSearchKillFocus)
END_MESSAGE_MAP()

CWndLeftView::CWndLeftView() : m_channelFile(ChannelFilePath()) { m_strCaption = u"全部频道列表"; }

CWndLeftView::~CWndLeftView() = default;

BOOL CWndLeftView::Create(CWnd* parent, IHallPaneOwner* owner)
{
    // Both owners are set before the base call, because OnCreate runs inside it and already fills
    // the tree.
    m_owner = owner;
    m_tree.SetOwner(owner);
    return CWndBase::Create(parent);
}

int CWndLeftView::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    m_nHeaderHeight = 26;
    const DWORD treeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                            TVS_SHOWSELALWAYS | TVS_TRACKSELECT | TVS_FULLROWSELECT;
    m_tree.Create(treeStyle, CRect(0, 0, 10, 10), this, IDC_LEFT_TREE);
    m_tree.SetImageListFromFile(CSkinManager::SkinFolder() + u"tree_item_icon2.bmp", 0xFF00FF, 16, 16);
    m_tree.SetItemHeight(25);
    m_search.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, IDC_LEFT_SEARCH_EDIT);
    m_search.SetFont(&g_SkinManager.NormalFont);
    m_search.SetBkColor(0xFFFFFF);
    m_search.SetNotifyOnClick(1);
    ShowPrompt();
    m_searchButton.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, IDC_LEFT_SEARCH_BUTTON);
    m_searchButton.SetBkColor(g_SkinManager.PanelColor);
    const std::vector<HallChannelRecord> saved = LoadChannelFile(m_channelFile);
    SetChannels(static_cast<int>(saved.size()), saved.data(), FALSE, FALSE);
    LoadSkin(FALSE);
    return 0;
}

void CWndLeftView::LoadSkin(BOOL repaint)
{
    // The old bitmap must go before Attach takes a new one. If the picture fails to load, m_header
    // stays empty and OnPaint leaves the strip plain.
    m_header.DeleteObject();
    if (HBITMAP b = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"room_bk_top.bmp", 0xFF00FF))
        m_header.Attach(b);
    m_tree.LoadSkin(repaint);
    m_searchButton.SetBitmap(g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"btn_left_search.bmp", 0xFF00FF),
                             0xFF00FF, 4);
    if (repaint && m_hWnd)
        Invalidate(FALSE);
}

void CWndLeftView::SetChannels(int count, const HallChannelRecord* records, BOOL save, BOOL storeOnly)
{
    // One lock covers storing and showing, so a copy arriving from another thread cannot replace
    // m_stored while records points into it.
    std::lock_guard<CCriticalSection> lock(m_channelLock);
    if (storeOnly) {
        m_stored.assign(records, records + (records && count > 0 ? count : 0));
        return;
    }
    // For example, count 0 after three records were stored shows those three.
    if (!records || count <= 0) {
        records = m_stored.data();
        count = static_cast<int>(m_stored.size());
    }
    m_model.Refill(count, records, TreeRules());
    m_model.AddRoomListGroup();
    if (m_tree.m_hWnd)
        m_tree.Refill(m_model);
    // The notes are set after the refill because SetRoomListNote changes only entries it can find.
    UpdateFavouritesPage();
    UpdateRecentPage();
    // Saving uses m_stored, so records meant for the file must have come through a storeOnly call.
    if (save)
        SaveChannelFile(m_channelFile, m_stored);
    // Clearing has to wait until here, as records may point into the copy.
    m_stored.clear();
}

void CWndLeftView::UpdateOnlineCounts()
{
    m_model.UpdateCounts([](LONG id) { return g_GlobalData.GetOnlineCount(id); });
    if (m_tree.m_hWnd)
        m_tree.ShowCounts(m_model);
    if (m_hWnd)
        Invalidate(FALSE);
}

// The address goes to both the model and the tree, and either step is skipped when the entry, or
// the tree window, does not exist.
void CWndLeftView::SetRoomListNote(LONG id, const CString& url)
{
    if (ChannelNode* node = m_model.FindByData(CChannelTreeModel::EncodeId(id), 2))
        node->note = url;
    if (m_tree.m_hWnd)
        if (HTREEITEM item = m_tree.FindItemByData(CChannelTreeModel::EncodeId(id), 2))
            m_tree.SetItemNote(item, url);
}

void CWndLeftView::UpdateFavouritesPage()
{
    std::list<LONG> ids;
    {
        // SetChannels reaches this with the channel lock held, so code that holds the favourites
        // lock must not call SetChannels, or two threads could block each other.
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetFavouriteRoomLock());
        for (const FavouriteRoom& room : g_GlobalData.FavouriteRooms)
            ids.push_back(room.roomId);
    }
    SetRoomListNote(kFavouriteRoomsId, RoomListPageUrl(g_GlobalData.StoreRoomLink, ids, u"关注房间"));
}

void CWndLeftView::UpdateRecentPage()
{
    SetRoomListNote(kRecentRoomsId,
                    RoomListPageUrl(g_GlobalData.VisitedRoomLink, g_GlobalData.RecentRooms, u"最近去过的房间"));
}

void CWndLeftView::ReopenSelectedPage(BOOL checkPartnerSites)
{
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item)
        return;
    const DWORD_PTR data = m_tree.GetItemData(item);
    const LONG id = CChannelTreeModel::DecodeId(data);
    // The favourite and recent lists reopen whatever the argument, since their address is built
    // from room ids that may have changed.
    if (id == kRecentRoomsId || id == kFavouriteRoomsId) {
        m_tree.ItemAction(item, data, m_tree.GetItemText(item));
        return;
    }
    // The pages of the community's partner sites need the member's sign.
    if (checkPartnerSites && IsCommunityAddress(m_tree.GetItemNote(data)))
        m_tree.ItemAction(item, data, m_tree.GetItemText(item));
}

void CWndLeftView::ShowPrompt()
{
    m_search.SetTextColor(kPromptColor);
    m_search.SetWindowText(kSearchPrompt);
}

void CWndLeftView::Search()
{
    CString text;
    m_search.GetWindowText(text);
    switch (ClassifySearch(text)) {
    case SearchAction::None:
        return;
    case SearchAction::Refuse:
        m_search.SetTextColor(kPromptColor);
        m_search.SetWindowText(kSingleDigitRefused);
        return;
    case SearchAction::Search:
        if (m_owner)
            m_owner->OpenRoomSearch(text);
        return;
    }
}

void CWndLeftView::OnSearchReturn(NMHDR*, LRESULT* result)
{
    Search();
    *result = 0;
}

LRESULT CWndLeftView::OnSearchClicked(WPARAM, LPARAM)
{
    CString text;
    m_search.GetWindowText(text);
    // Only the pane's own messages are cleared, so a click inside a half-typed search keeps its
    // text.
    if (text == kSearchPrompt || text == kSingleDigitRefused) {
        m_search.SetWindowText(u"");
        m_search.SetTextColor(kTypingColor);
    }
    return 0;
}

void CWndLeftView::OnSearchKillFocus()
{
    if (m_search.GetWindowTextLength() == 0)
        ShowPrompt();
}

BOOL CWndLeftView::PreTranslateMessage(MSG* msg)
{
    // Enter is taken before the edit control sees it; returning TRUE stops the message there, so
    // one key press searches once.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_search.m_hWnd) {
        Search();
        return TRUE;
    }
    return CWndBase::PreTranslateMessage(msg);
}

void CWndLeftView::OnSize(UINT type, int cx, int cy)
{
    CWndBase::OnSize(type, cx, cy);
    if (!m_tree.m_hWnd)
        return;
    // With cx 200 the edit runs from x 26 to 150 and the button from 151 to 197.
    m_search.MoveWindow(26, 7, cx - 50 - 26, 22 - 7);
    m_searchButton.MoveWindow(cx - 49, 3, 46, 21);
    m_tree.MoveWindow(1, 28, cx - 2, cy - 1 - 28);
    Invalidate(FALSE);
}

void CWndLeftView::OnPaint()
{
    CPaintDC paint(this);
    CRect rc;
    GetClientRect(&rc);
    CMemoryDC mem;
    if (rc.IsRectEmpty() || !mem.Create(&paint, rc.Width(), rc.Height(), FALSE))
        return;
    mem.FillSolidRect(&rc, g_SkinManager.PanelColor);
    if (HBITMAP header = static_cast<HBITMAP>(m_header.m_hObject))
        DrawThreePartH(&mem, 2, 3, rc.Width() - 49, 26, header, 1, 0, nullptr);
    CBrush border(g_SkinManager.GreyBorderColor);
    CRect frame(rc.left, 26, rc.right, rc.bottom);
    mem.FrameRect(&frame, &border);
    mem.FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, g_SkinManager.GreyBorderColor);
    // The caption is not painted here, as the search box takes its place in the header strip.
    DrawExtra(&mem);
    paint.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
}
