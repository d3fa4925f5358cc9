/*
 * Shows the games of one category as a grid of icons and starts the one that is clicked. LoadGames
 * fills the list, the category buttons and the pictures; SelectCategory derives the shown items
 * from them, and painting and hit testing share ItemRect, so a click always lands on the cell that
 * was drawn. LaunchGame lets DecideGameLaunch choose, then opens a web dialog, a Flash host, the
 * shared Flash dialog or the main window's game dialog. The owner must be set for results to reach
 * the room, because Room starts from it.
 */
#include "wnd_pop_game_bar.h"

#include "ctooltipctrl.h"
#include "dc_scopes.h"
#include "dialog_flash_show.h"
#include "dialog_game.h"
#include "flash_host_wnd.h"
#include "game_launch.h"
#include "game_services.h"
#include "golden_egg_launch.h"
#include "global_data.h"
#include "memory_dc.h"
#include "room_panel_hosts.h"
#include "shared_egg_dialog.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "user_rights.h"
#include "zw_dfl_btn.h"

namespace {

// One grid cell and the icon in it. The icon sits 16 pixels from the cell's left edge, (130 - 98)
// / 2, and 6 from its top, which leaves the lower part for the name.
constexpr int kCellWidth = 130, kCellHeight = 100, kIconWidth = 98, kIconHeight = 64;
constexpr COLORREF kFrameColor = RGB(0x62, 0xC4, 0xF4);

} // namespace

BEGIN_MESSAGE_MAP(CWndPopGameBar, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_KILLFOCUS()
    ON_WM_DESTROY()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_GOLDEN_EGG_RESULT, OnEggResult)
    ON_MESSAGE(WM_GOLDEN_EGG_AWARD, OnEggAward)
END_MESSAGE_MAP()

CWndPopGameBar::CWndPopGameBar() = default;

// OnDestroy keeps the pictures, so they are freed here. The two close calls do nothing when
// OnDestroy has already run.
CWndPopGameBar::~CWndPopGameBar()
{
    CloseGameHost();
    CloseWebGame();
    ClearPictures();
}

BOOL CWndPopGameBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, nullptr, u"GAMEWnd", style, rect, parent, id);
}

int CWndPopGameBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_tip = std::make_unique<CToolTipCtrl>();
    if (m_tip->Create(this)) {
        m_tip->SetMaxTipWidth(300);
        // The tool starts with no text; OnMouseMove puts in the description of the game under the
        // mouse.
        m_tip->AddTool(this, u"");
        m_tip->Activate(TRUE);
    }
    LoadGames();
    return 0;
}

void CWndPopGameBar::ClearPictures()
{
    for (HBITMAP picture : m_pictures)
        ::DeleteObject(picture);
    m_pictures.clear();
}

// Can be called again at any time: the old buttons, items and pictures go before the list is read.
// Button windows are destroyed before the objects that wrap them are released.
void CWndPopGameBar::LoadGames()
{
    for (auto& button : m_buttons)
        if (button->GetSafeHwnd())
            button->DestroyWindow();
    m_buttons.clear();
    m_items.clear();
    ClearPictures();
    // No category has number 0, so SelectCategory(1) below sees a change and rebuilds the items
    // from the new list.
    m_nCategory = 0;
    m_list = ReadGameList(GameListPath(g_GlobalData.AppPath, g_GlobalData.GetPartnerId()));
    // Without a window only the list is read, which is enough for GetGameCount and Games. OnCreate
    // calls this again to make the rest.
    if (!GetSafeHwnd())
        return;
    UINT id = IDC_FIRST_GAME_CATEGORY;
    for (const GameCategory& category : m_list.categories) {
        auto button = std::make_unique<CZWDflBtn>();
        // A button that fails takes no id, so the ids stay consecutive and id -
        // IDC_FIRST_GAME_CATEGORY is the button's index in m_buttons, as OnCommand expects.
        if (!button->Create(category.name, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, id))
            continue;
        button->SetFont(&g_SkinManager.NormalFont);
        // Zero in the list means no colour of its own, and the button keeps its default.
        if (category.color)
            button->m_crText = static_cast<COLORREF>(category.color);
        button->SetToggleMode(1);
        button->SetToggle(0);
        button->SetState(0);
        m_buttons.push_back(std::move(button));
        ++id;
    }
    // The pictures that load, in game order: game n shows picture n - 1.
    for (const GameEntry& game : m_list.games)
        if (HBITMAP picture = g_SkinManager.LoadBitmap(g_GlobalData.AppPath + game.picPath, kNoTint))
            m_pictures.push_back(picture);
    SelectCategory(1);
    LayoutControls();
}

// Categories count from 1, so the button at index 0 belongs to category 1.
void CWndPopGameBar::SelectCategory(int category)
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        CZWDflBtn& button = *m_buttons[i];
        button.SetFont(&g_SkinManager.NormalFont);
        if (static_cast<int>(i) + 1 == category) {
            button.SetState(1);
            button.ShowWindow(SW_SHOW);
        } else {
            button.SetState(0);
        }
    }
    // The hot index points into m_items and would mean another game after the list is replaced, so
    // both change together. Choosing the current category again keeps them.
    if (category != m_nCategory) {
        m_items = CategoryItems(m_list, category);
        m_nHot = -1;
    }
    m_nCategory = category;
    if (GetSafeHwnd())
        Invalidate();
}

// Places the buttons side by side without gaps: the first at x = 10, the second at 75, the third
// at 140. They end 24 pixels down, above the grid, which starts at 28.
void CWndPopGameBar::LayoutControls()
{
    CRect client;
    GetClientRect(&client);
    int x = client.left + 10;
    for (auto& button : m_buttons) {
        button->MoveWindow(x, client.top + 3, 65, 21);
        x += 65;
    }
}

void CWndPopGameBar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // Only the buttons need moving; the icon cells are worked out from the client size whenever
    // they are used.
    LayoutControls();
}

void CWndPopGameBar::RefreshButtons()
{
    for (auto& button : m_buttons)
        if (button->GetSafeHwnd()) {
            button->UseSkinBitmap(1);
            button->Invalidate();
        }
}

// Fills the grid row by row and centres the columns. With a client 400 wide there are 398 / 130 =
// 3 columns and left is 1 + (398 - 390) / 2 = 5. Item 4 is then in column 1 of row 1, at x = 135
// and y = 128.
CRect CWndPopGameBar::ItemRect(int index) const
{
    CRect client;
    GetClientRect(&client);
    // At least one column, because the index is divided by this number; a client narrower than 132
    // would give 0.
    const int columns = std::max(1, (client.Width() - 2) / kCellWidth);
    const int left = client.left + 1 + (client.Width() - 2 - columns * kCellWidth) / 2;
    const int x = left + (index % columns) * kCellWidth, y = client.top + 28 + (index / columns) * kCellHeight;
    return CRect(x, y, x + kCellWidth, y + kCellHeight);
}

// Returns an index into m_items, or -1 between and outside the cells. A cell's right and bottom
// edges do not belong to it, so neighbours never both match.
int CWndPopGameBar::ItemAt(CPoint point) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (ItemRect(static_cast<int>(i)).PtInRect(point))
            return static_cast<int>(i);
    return -1;
}

void CWndPopGameBar::OnPaint()
{
    CPaintDC paint(this);
    CRect rc;
    GetClientRect(&rc);
    // The picture is composed in memory and copied in one step, which avoids flicker, as the erase
    // handler draws nothing.
    CMemoryDC dc;
    dc.Create(&paint, rc.Width(), rc.Height(), FALSE);
    dc.FillSolidRect(&rc, m_crBk);
    if (HBITMAP top = g_SkinManager.Bitmap(SkinImage::HornBarBk)) {
        BITMAP info = {};
        ::GetObjectW(top, sizeof info, &info);
        // The middle third of the strip bitmap is repeated across the width. For a bitmap 30 wide
        // and a client 36 wide, tiles start at 1, 11, 21 and 31, and the last is cut to 4 pixels.
        const int third = info.bmWidth / 3;
        CDC source;
        source.CreateCompatibleDC(&dc);
        HGDIOBJ old = source.SelectObject(top);
        // The test for third > 0 also ends the loop for a bitmap under 3 pixels wide, where x
        // would never advance.
        for (int x = 1; third > 0 && x < rc.right - 1; x += third)
            dc.BitBlt(x, 1, std::min(third, rc.right - 1 - x), info.bmHeight, &source, third, 0, SRCCOPY);
        source.SelectObject(old);
    }
    dc.Draw3dRect(&rc, kFrameColor, kFrameColor);
    CRect body = rc;
    body.top += 23;
    dc.Draw3dRect(&body, g_SkinManager.GreyBorderColor, g_SkinManager.GreyBorderColor);

    CDCSaver saved(&dc);
    dc.SelectObject(&g_SkinManager.NormalFont);
    dc.SetBkMode(TRANSPARENT);
    CDC source;
    source.CreateCompatibleDC(&dc);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const GameListItem& item = m_items[i];
        const CRect cell = ItemRect(static_cast<int>(i));
        // The highlight is drawn before the icon and the name, so that both lie on top of it.
        if (static_cast<int>(i) == m_nHot)
            dc.FillSolidRect(cell.left + 4, cell.top + 2, cell.Width() - 8, cell.Height() - 4, RGB(0xE8, 0xF4, 0xFC));
        const int iconX = cell.left + (cell.Width() - kIconWidth) / 2, iconY = cell.top + 6;
        // An item whose index has no loaded picture shows its name alone.
        if (item.image >= 0 && item.image < static_cast<int>(m_pictures.size())) {
            HGDIOBJ old = source.SelectObject(m_pictures[static_cast<size_t>(item.image)]);
            TransparentBlit(dc.GetSafeHdc(), iconX, iconY, kIconWidth, kIconHeight, source.GetSafeHdc(), 0, 0,
                            kIconWidth, kIconHeight, RGB(255, 255, 255));
            // A bitmap can be in only one DC at a time, so it is released after each cell.
            source.SelectObject(old);
        }
        dc.SetTextColor(static_cast<int>(i) == m_nHot ? RGB(0x11, 0x59, 0x97) : g_SkinManager.ItemTextColor);
        CRect name(cell.left + 2, iconY + kIconHeight + 4, cell.right - 2, cell.bottom - 2);
        dc.DrawText(item.name, &name, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    paint.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
    dc.Release();
}

void CWndPopGameBar::OnMouseMove(UINT flags, CPoint point)
{
    const int hot = ItemAt(point);
    // Moves within one cell cause no repaint and leave the tip alone.
    if (hot != m_nHot) {
        m_nHot = hot;
        Invalidate();
        if (m_tip && m_tip->GetSafeHwnd()) {
            // The item carries the game's id, and the tip text comes from the full entry in the
            // list. Outside the cells there is no lookup, so -1 never indexes m_items, and the tip
            // becomes empty.
            const GameEntry* game = hot >= 0 ? FindGame(m_list, m_items[static_cast<size_t>(hot)].gameId) : nullptr;
            m_tip->UpdateTipText(game && game->id > 0 ? game->context.GetString() : u"", this);
        }
    }
    CWnd::OnMouseMove(flags, point);
}

BOOL CWndPopGameBar::PreTranslateMessage(MSG* msg)
{
    // The tip learns of mouse movement only through the messages relayed to it here.
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

void CWndPopGameBar::OnLButtonUp(UINT flags, CPoint point)
{
    const int hit = ItemAt(point);
    if (hit >= 0)
        LaunchGame(m_items[static_cast<size_t>(hit)].gameId);
    CWnd::OnLButtonUp(flags, point);
}

BOOL CWndPopGameBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // A high word of 0 is a button click. The range test covers just the buttons that exist; id
    // 4018 gives category 1 and 4020 category 3.
    if (HIWORD(wParam) == 0 && id >= IDC_FIRST_GAME_CATEGORY &&
        id < IDC_FIRST_GAME_CATEGORY + static_cast<UINT>(m_buttons.size())) {
        SelectCategory(static_cast<int>(id) - (IDC_FIRST_GAME_CATEGORY - 1));
        // Takes the focus back from the clicked button. The loss of focus that hides the bar is
        // reported to the window that had it, so the bar itself must hold it.
        SetFocus();
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Hides the bar when the focus leaves it. The new window and up to two parents above it are
// compared with the bar, so a child or grandchild keeps it open. A null window, as when another
// program takes over, hides it.
void CWndPopGameBar::OnKillFocus(CWnd* next)
{
    CWnd::OnKillFocus(next);
    int depth = 0;
    for (CWnd* w = next; w && depth < 3; w = w->GetParent(), ++depth)
        if (w == this)
            return;
    ShowWindow(SW_HIDE);
}

IGoldenEggRoom* CWndPopGameBar::Room() const
{
    // The room is the parent of the owner, not of this window. Without an owner or a room the
    // result is null.
    IRoomPanelHosts* room = PanelHostsOf(m_pOwnerWnd ? m_pOwnerWnd->GetParent() : nullptr);
    return room ? room->EggRoom() : nullptr;
}

void CWndPopGameBar::ReportMissingDownload()
{
    if (m_pOwnerWnd)
        ReportMissingGameDownload(Room());
}

void CWndPopGameBar::CloseWebGame()
{
    if (!m_pWebGame)
        return;
    // The member is emptied before the window is destroyed, so a nested call finds nothing to
    // close and the dialog is deleted once.
    CDialogGame* dialog = std::exchange(m_pWebGame, nullptr);
    if (dialog->GetSafeHwnd())
        dialog->DestroyWindow();
    delete dialog;
}

void CWndPopGameBar::CloseGameHost()
{
    if (!m_pGameHost)
        return;
    CFlashHostWnd* host = std::exchange(m_pGameHost, nullptr);
    host->Close();
    delete host;
}

// Runs the launch that DecideGameLaunch picks. The cases after Login use game without a check, so
// that function may return them only when the id was found in the list.
void CWndPopGameBar::LaunchGame(LONG gameId)
{
    const GameServices& services = GetGameServices();
    const GameEntry* game = FindGame(m_list, gameId);
    const bool guest = CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId)) != 0;
    // A missing downloadDone service counts as not downloaded.
    const bool downloaded = services.downloadDone && services.downloadDone();
    switch (DecideGameLaunch(gameId, game, guest, downloaded)) {
    case GameLaunch::Nothing: break;
    case GameLaunch::Login:
        if (services.login)
            services.login();
        break;
    case GameLaunch::MissingDownload:
        // The previous game of the same kind is closed although no new one opens: type 1 closes
        // the Flash host, other types the dialogs.
        if (game->type == 1)
            CloseGameHost();
        else {
            CloseWebGame();
            CloseSharedEggDialog();
        }
        ReportMissingDownload();
        break;
    case GameLaunch::WebDialog: {
        CloseWebGame();
        // The web dialog and the shared Flash dialog replace each other; a running Flash host
        // stays open.
        CloseSharedEggDialog();
        auto dialog = std::make_unique<CDialogGame>(this);
        dialog->SetTitleText(game->name);
        dialog->SetPageSize(static_cast<int>(game->width), static_cast<int>(game->height));
        dialog->SetUrl(game->url);
        if (dialog->Create(IDD_GAME, this)) {
            dialog->CenterWindow();
            dialog->ShowWindow(SW_SHOW);
            // The member takes ownership only after a successful Create; otherwise the unique_ptr
            // deletes the dialog and m_pWebGame stays null.
            m_pWebGame = dialog.release();
        }
        break;
    }
    case GameLaunch::FlashHost: {
        CloseGameHost();
        auto host = std::make_unique<CFlashHostWnd>();
        // The movie is a file under the program folder, unlike the web dialog's url, which is used
        // as it stands.
        host->SetMovie(g_GlobalData.AppPath + game->url);
        host->m_nWidth = static_cast<int>(game->width);
        host->m_nHeight = static_cast<int>(game->height);
        host->m_nPlaceMode = 0;
        host->SetAutoPlay(0);
        const HallUserRecord& user = g_GlobalData.CurrentUser;
        // The level the games know is the account's experience level.
        const CString invoke = CallMeInvoke(user.userId, user.experience, g_GlobalData.GetPartnerId(),
                                            g_GlobalData.GetSignText());
        host->Create(CLSID_ShockwaveFlash, WS_EX_LAYERED, WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS, GetSafeHwnd(),
                     nullptr);
        // Called after Create, as the function belongs to the movie in the control that Create
        // makes.
        host->CallFlashFunction(invoke);
        m_pGameHost = host.release();
        break;
    }
    case GameLaunch::FlashDialog:
        CloseWebGame();
        CloseSharedEggDialog();
        // The bar keeps no pointer of its own to this dialog and closes it through
        // CloseSharedEggDialog.
        OpenEggDialog(this, {game->url, game->name, static_cast<int>(game->width), static_cast<int>(game->height)});
        break;
    case GameLaunch::MainWindow:
        if (services.openGameDialog) {
            // Zeroed first, so fields not set below reach the service as 0.
            GameInfo info = {};
            info.ID = game->id;
            info.COLOR = game->color;
            info.CATEGORY = game->category;
            info.height = game->height;
            info.width = game->width;
            info.TYPE = game->type;
            WideCopy(info.name, 64, game->name.GetString());
            WideCopy(info.url, 512, game->url.GetString());
            services.openGameDialog(info);
        }
        break;
    }
}

LRESULT CWndPopGameBar::OnEggResult(WPARAM propId, LPARAM count)
{
    OnEggResultMessage(Room(), propId, count);
    return 0;
}

LRESULT CWndPopGameBar::OnEggAward(WPARAM ap, LPARAM points)
{
    OnEggAwardMessage(Room(), ap, points);
    return 0;
}

void CWndPopGameBar::OnDestroy()
{
    // The games go first, while the window they were opened from still exists. The list and items
    // are emptied as well, so GetGameCount is 0 until the next LoadGames.
    CloseGameHost();
    CloseWebGame();
    CloseSharedEggDialog();
    for (auto& button : m_buttons)
        if (button->GetSafeHwnd())
            button->DestroyWindow();
    m_buttons.clear();
    m_list = {};
    m_items.clear();
    CWnd::OnDestroy();
}
