/*
 * Runs the strip that picks whom the viewer speaks to and whether it is a whisper. The addressee
 * box is the only store of the choice: each entry carries a user id as its item data, with 0 for
 * everyone, and the getters read the selected entry. The list is rebuilt from the user source each
 * time the box opens. The calls that use the two boxes check for their windows first, so they can
 * be made before Create.
 */
#include "chat_tool_bar.h"

#include "dc_scopes.h"
#include "skin_manager.h"
#include "user_rights.h"

BEGIN_MESSAGE_MAP(CChatToolBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_CBN_DROPDOWN(kTargetBoxId, OnTargetDropDown)
END_MESSAGE_MAP()

namespace {

constexpr int kLabelWidth = 22, kTargetWidth = 150, kWhisperWidth = 70;
constexpr const char16_t* kEveryone = u"所有人";

} // namespace

// One matching rank is enough; failing that, a badge whose type isn't 0 allows it too.
bool MayWhisper(DWORD role, DWORD badge)
{
    using R = CUserRights;
    for (auto rule : {R::IsSysManager, R::IsPatrolManager, R::IsAreaManager, R::IsRoomOwner, R::IsDeputyRoomOwner,
                      R::IsRoomManager, R::IsVip1, R::IsVip2, R::IsVip3, R::IsVip4, R::IsVip5, R::IsVip6, R::IsVip7,
                      R::IsSysManagerVip6, R::IsSysManagerVip7, R::IsGrandGeneral, R::IsGeneralWife, R::IsHost,
                      R::IsGoldenMic, R::IsStarOrSuperSpeaker, R::IsSysSeller})
        if (rule(role))
            return true;
    return R::GetBadgeType(badge, 0) != 0;
}

BOOL CChatToolBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Clipping the children keeps the bar's own background fill from painting over the two boxes.
    if (!CWnd::Create(nullptr, u"", style | WS_CLIPCHILDREN, rect, parent, id))
        return FALSE;
    // For a drop-down list the height takes in the opened list, hence 200 in such a low bar.
    m_target.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(kLabelWidth, 2, kLabelWidth + kTargetWidth, 200),
                    this, kTargetBoxId);
    m_target.SetFont(&g_SkinManager.NormalFont);
    m_whisper.Create(u"悄悄话", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                     CRect(kLabelWidth + kTargetWidth + 8, 3, kLabelWidth + kTargetWidth + 8 + kWhisperWidth, 23), this,
                     kWhisperBoxId);
    m_whisper.SetFont(&g_SkinManager.NormalFont);
    // Adds and selects the everyone entry, so the box never starts empty.
    SetChatTarget(kEveryone, 0);
    return TRUE;
}

int CChatToolBar::FindTarget(DWORD userId) const
{
    if (!m_target.GetSafeHwnd())
        return -1;
    for (int i = 0; i < m_target.GetCount(); ++i)
        if (static_cast<DWORD>(m_target.GetItemData(i)) == userId)
            return i;
    return -1;
}

// Selects the user, adding an entry if the id isn't listed yet. An entry already there keeps its
// old name. Choosing everyone also unticks the whisper box, since a whisper needs one addressee.
void CChatToolBar::SetChatTarget(const CString& name, DWORD userId)
{
    if (!m_target.GetSafeHwnd())
        return;
    int index = FindTarget(userId);
    if (index < 0) {
        index = m_target.AddString(userId == 0 ? CString(kEveryone) : name);
        m_target.SetItemData(index, userId);
    }
    m_target.SetCurSel(index);
    if (userId == 0 && m_whisper.GetSafeHwnd())
        m_whisper.SetCheck(0);
}

// The name is left empty when everyone, or nothing, is selected.
void CChatToolBar::GetTargetName(CString& name) const
{
    name.Empty();
    const int index = m_target.GetSafeHwnd() ? m_target.GetCurSel() : -1;
    if (index >= 0 && m_target.GetItemData(index) != 0)
        m_target.GetLBText(index, name);
}

DWORD CChatToolBar::GetTargetId() const
{
    const int index = m_target.GetSafeHwnd() ? m_target.GetCurSel() : -1;
    return index >= 0 ? static_cast<DWORD>(m_target.GetItemData(index)) : 0;
}

int CChatToolBar::IsWhisper() const { return m_whisper.GetSafeHwnd() && m_whisper.GetCheck() ? 1 : 0; }

void CChatToolBar::SetWhisper(int on, DWORD viewerRole)
{
    if (!m_whisper.GetSafeHwnd())
        return;
    // A viewer without the rank gets the box unticked even when on is 1. The badge is passed as 0,
    // so only the role counts here.
    m_whisper.SetCheck(on && MayWhisper(viewerRole, 0) ? 1 : 0);
}

// The box lists everyone in the room each time it opens; the chosen
// addressee stays chosen.
void CChatToolBar::OnTargetDropDown()
{
    if (!m_source)
        return;
    // Has to be read before ResetContent, which drops the selection along with the entries.
    const DWORD chosen = GetTargetId();
    m_target.ResetContent();
    m_target.SetItemData(m_target.AddString(kEveryone), 0);
    for (const auto& [name, id] : m_source())
        m_target.SetItemData(m_target.AddString(name), id);
    const int index = FindTarget(chosen);
    // If the chosen user is no longer in the room, the choice falls back to entry 0, everyone.
    m_target.SetCurSel(index < 0 ? 0 : index);
}

void CChatToolBar::OnSize(UINT, int, int) {}

void CChatToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, g_SkinManager.PanelColor);
    dc.FillSolidRect(rc.left, rc.top, rc.Width(), 1, g_SkinManager.LineColor);
    CDCSaver saved(&dc);
    dc.SelectObject(&g_SkinManager.NormalFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(g_SkinManager.ItemTextColor);
    CRect label(rc.left + 4, rc.top, rc.left + kLabelWidth, rc.bottom);
    dc.DrawText(CString(u"对"), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
