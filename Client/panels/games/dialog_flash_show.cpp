/*
 * Plays one Flash movie in a child window of a popup dialog. OnInitDialog creates the child and
 * the player, loads the movie and sends it the start call, which a timer then repeats. The movie
 * path and the size must be set before that, since they are read only there; the invoke text and
 * the owner are read at each use. The movie's reports come back through OnFSCommand, which checks
 * them and passes the results to the owner as window messages.
 */
#include "dialog_flash_show.h"

#include "cwinapp.h"
#include "flash_host_wnd.h"
#include "flash_invoke.h"
#include "game_result.h"

namespace {
constexpr UINT_PTR kResendTimer = 1;
constexpr UINT kResendMs = 900000;
constexpr int kDefaultWidth = 1045, kDefaultHeight = 650;
} // namespace

IMPLEMENT_DYNAMIC(CDialogFlashShow, CDialogPopup)

const DialogResource CDialogFlashShow::kTemplate({IDD_FLASH_SHOW, 438, 362, WS_POPUP, u"", {}});

BEGIN_MESSAGE_MAP(CDialogFlashShow, CDialogPopup)
    ON_WM_TIMER()
    ON_WM_SIZING()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogFlashShow::CDialogFlashShow(CWnd* parent) : CDialogPopup(kTemplate, parent) {}

CDialogFlashShow::~CDialogFlashShow() { m_player.reset(); }

void CDialogFlashShow::SetSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
}

BOOL CDialogFlashShow::OnInitDialog()
{
    // One missing side drops the other too: 800 by 0 gives 1045 by 650.
    const bool sized = m_nWidth && m_nHeight;
    MoveWindow(0, 0, sized ? m_nWidth : kDefaultWidth, sized ? m_nHeight : kDefaultHeight);
    CDialogPopup::OnInitDialog();
    if (!GetTitleText().IsEmpty())
        SetWindowText(GetTitleText());
    // Without a movie there is no child, no player and no timer, and the later methods have to
    // cope with that.
    if (!m_strMovie.IsEmpty() &&
        m_movieWnd.Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this, IDC_FLASH_SHOW_MOVIE)) {
        web::FlashPlayerOptions options;
        options.transparent = false;
        options.serverUrl = GameServerUrl().str();
        m_player = web::CreateFlashPlayer(m_movieWnd.GetSafeHwnd(), options, this);
        // The first call goes out only after a successful load, but the timer below is set either
        // way.
        if (m_player && m_player->Load(m_strMovie.str()))
            SendInvoke();
        // The child was created with an empty rectangle; it gets its size, and the player its
        // geometry, here.
        LayoutControls();
        m_nTimer = SetTimer(kResendTimer, kResendMs, nullptr);
    }
    // The main window may be missing, have no handle or be this dialog itself; CenterWindow then
    // chooses what to centre on.
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd() && main != this)
        CenterWindow(main);
    else
        CenterWindow();
    return TRUE;
}

void CDialogFlashShow::LayoutControls()
{
    CDialogPopup::LayoutControls();
    if (!m_movieWnd.GetSafeHwnd())
        return;
    CRect inner;
    GetInnerArea(&inner);
    m_movieWnd.MoveWindow(&inner);
    if (m_player) {
        // The player's rectangle is relative to the child window, so it starts at 0,0 and not at
        // the corner of the inner area.
        const RECT client = {0, 0, inner.Width(), inner.Height()};
        m_player->SetGeometry(client);
    }
    Invalidate();
}

void CDialogFlashShow::SendInvoke()
{
    FlashInvoke call;
    // An invoke text that does not parse is dropped without a report, and the call's result is not
    // asked for.
    if (m_player && ParseFlashInvoke(m_strInvoke, call))
        m_player->CallExternal(call.name, call.args, nullptr);
}

void CDialogFlashShow::OnTimer(UINT_PTR id)
{
    if (id == kResendTimer)
        SendInvoke();
}

// The size stays at the minimum track size whichever edge is dragged.
void CDialogFlashShow::OnSizing(UINT edge, RECT* rect)
{
    // The edge opposite the dragged one stays where it is: dragging the left edge recomputes left
    // from right, so the window does not creep across the screen.
    const int width = m_nMinTrackWidth, height = m_nMinTrackHeight;
    if (rect && width > 0 && height > 0) {
        if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
            rect->left = rect->right - width;
        if (edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT)
            rect->right = rect->left + width;
        if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
            rect->top = rect->bottom - height;
        if (edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT)
            rect->bottom = rect->top + height;
    }
}

void CDialogFlashShow::StopTimer()
{
    if (m_nTimer) {
        KillTimer(m_nTimer);
        // Clearing the id makes a second call do nothing.
        m_nTimer = 0;
    }
}

void CDialogFlashShow::OnDestroy()
{
    StopTimer();
    // During WM_DESTROY the child windows still exist, so the player is released before the window
    // it was created on.
    m_player.reset();
    CDialogPopup::OnDestroy();
}

void CDialogFlashShow::OnFSCommand(const std::u16string& command, const std::u16string& args)
{
    // Only converts the player's strings; the CString overload does the work.
    OnFSCommand(CString(command), CString(args));
}

// Both reports carry a result the game's server signed: a report without a
// valid token, too old or for someone else sets no balance and tells no one.
void CDialogFlashShow::OnFSCommand(const CString& command, const CString& args)
{
    if (command != u"gd_showresult" && command != u"setParams")
        return;
    const GameResult result = ParseGameResult(args);
    if (!ViewerResultCheck().Accept(result))
        return;
    // The owner may close this dialog while it handles the award.
    const HWND owner = m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr;
    if (!owner)
        return;
    if (result.ap)
        ::SendMessageW(owner, WM_GOLDEN_EGG_AWARD, static_cast<WPARAM>(result.ap), static_cast<LPARAM>(result.point));
    // Reads only locals, because this dialog may be gone after the award message. One report can
    // send both messages.
    if (result.stageId && result.num)
        ::SendMessageW(owner, WM_GOLDEN_EGG_RESULT, static_cast<WPARAM>(result.stageId),
                       static_cast<LPARAM>(result.num));
}
