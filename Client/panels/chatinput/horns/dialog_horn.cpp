/*
 * Composes horns and temporary notices and hands them to the room. The current kind, m_nHornKind,
 * steers the dialog: ChooseKind applies that kind's rule to the controls, and OnSend passes the
 * typed text to the sender of that kind. A horn locks the send buttons and goes out through
 * SendHorn; OnHornSent closes the dialog on success, while the reply timer unlocks it for another
 * try. A temporary notice goes out as chat instead, is echoed into the room at once and leaves the
 * dialog open. The typed text passes the word filter before a record is built.
 */
#include "dialog_horn.h"

#include "global_data.h"
#include "horn_pickers.h"
#include "horn_requests.h"
#include "horn_rules.h"
#include "language_table.h"
#include "message_box.h"
#include "paths.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "user_rights.h"
#include "web_links.h"

#include <cstring>
#include <ctime>

IMPLEMENT_DYNAMIC(CDialogHorn, CDialogPopup)

namespace {

constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON;
constexpr RECT kEditRect = {20, 116, 400, 236};

const CString kInvisibleHorn = u"您处于隐身状态，不能进行此操作！";

LONG OwnId()
{
    return g_GlobalData.CurrentUser.userId;
}

DWORD OwnRole()
{
    return g_GlobalData.OwnRoomUser.roleWord;
}

bool OwnInvisible()
{
    return CUserRights::IsInvisible(OwnRole()) != 0;
}

// The leading digits of the target field; 0 when there are none.
LONG TypedId(const CString& text)
{
    long long value = 0;
    for (char16_t ch : text.str()) {
        // The size is tested before another digit is added, so the 64-bit value cannot overflow.
        // "12a34" gives 12, and "3000000000" exceeds 0x7FFFFFFF and gives 0.
        if (ch < u'0' || ch > u'9' || value > 0x7FFFFFFF)
            break;
        value = value * 10 + (ch - u'0');
    }
    return value > 0x7FFFFFFF ? 0 : static_cast<LONG>(value);
}

CString LocalClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The clock is eight ASCII characters, so it fits the buffer and each one can be widened by a
    // plain cast.
    char text[16] = {};
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    CString out;
    for (const char* p = text; *p; ++p)
        out += static_cast<char16_t>(*p);
    return out;
}

// Turns the stored font into a rich edit format. Without a face name it falls back to 宋体 at 195
// twips, which is 9.75 points. The mask names bold, italic and underline as well, so for a stored
// font an effect that is not set is switched off and not left as it was.
CHARFORMAT2 FormatOf(const TextFormat& format, CChatRichEdit& edit)
{
    CHARFORMAT2 cf;
    cf.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_FACE | CFM_SIZE;
    cf.crTextColor = format.color;
    if (format.font.lfFaceName[0]) {
        std::memcpy(cf.szFaceName, format.font.lfFaceName, sizeof cf.szFaceName);
        // The copy takes the whole name field, so the terminator is forced in case the source
        // fills it.
        cf.szFaceName[31] = 0;
        // A negative lfHeight is a character height and a positive one a cell height; the sign is
        // dropped here, and 0 counts as 12 pixels.
        const LONG height = format.font.lfHeight < 0 ? -format.font.lfHeight : format.font.lfHeight;
        cf.yHeight = edit.PixelsToTwips(height > 0 ? height : 12);
        // Bold means exactly 700 here; other weights are shown as normal.
        cf.dwEffects = (format.font.lfWeight == 700 ? CFE_BOLD : 0) | (format.font.lfItalic ? CFE_ITALIC : 0) |
                       (format.font.lfUnderline ? CFE_UNDERLINE : 0);
    } else {
        std::memcpy(cf.szFaceName, u"宋体", sizeof(u"宋体"));
        cf.yHeight = 195;
    }
    return cf;
}

// The character format applies to a selection, so the whole text is selected, formatted, and the
// user's selection put back. The default format is set too, so that text typed later looks the
// same.
void ApplyToAll(CChatRichEdit& edit, CHARFORMAT2& cf)
{
    if (!edit.GetSafeHwnd())
        return;
    long start = 0, end = 0;
    edit.GetSel(start, end);
    edit.SetSel(0, -1);
    edit.SetSelectionCharFormat(cf);
    edit.SetSel(start, end);
    edit.SetDefaultCharFormat(cf);
}

} // namespace

const DialogResource CDialogHorn::kTemplate(
    {IDD_HORN, 420, 290, WS_POPUP, u"发送小喇叭",
     {{WC_BUTTON, IDC_HORN_SMALL, u"小喇叭", 20, 37, 90, 20, kRadio},
      {WC_BUTTON, IDC_HORN_BIG, u"大喇叭", 110, 37, 90, 20, kRadio},
      {WC_BUTTON, IDC_HORN_NOTICE, u"临时公告", 200, 37, 90, 20, kRadio},
      {WC_BUTTON, IDC_HORN_FLY, u"飞屏喇叭", 290, 37, 90, 20, kRadio},
      {WC_STATIC, IDC_HORN_PRICE, u"小喇叭：需要消耗500点券", 20, 64, 380, 20},
      {WC_STATIC, IDC_HORN_TARGET_LABEL, u"对方ID(可不填)：", 20, 90, 120, 22},
      {WC_EDIT, IDC_HORN_TARGET, u"", 140, 88, 120, 22, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
      {WC_BUTTON, IDC_HORN_FACES, u"选择表情", 20, 248, 84, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW},
      {WC_BUTTON, IDC_HORN_COLOR, u"选择颜色", 110, 248, 84, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW},
      {WC_BUTTON, IDC_HORN_FONT, u"选择字体", 200, 248, 84, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW},
      {WC_BUTTON, IDC_HORN_SEND, u"发送", 316, 248, 84, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW}}});

BEGIN_MESSAGE_MAP(CDialogHorn, CDialogPopup)
    ON_BN_CLICKED(IDC_HORN_SMALL, OnSmallHorn)
    ON_BN_CLICKED(IDC_HORN_BIG, OnBigHorn)
    ON_BN_CLICKED(IDC_HORN_NOTICE, OnTempNotice)
    ON_BN_CLICKED(IDC_HORN_FLY, OnFlyScreenHorn)
    ON_BN_CLICKED(IDC_HORN_FACES, OnFaces)
    ON_BN_CLICKED(IDC_HORN_COLOR, OnPickColor)
    ON_BN_CLICKED(IDC_HORN_FONT, OnPickFont)
    ON_BN_CLICKED(IDC_HORN_SEND, OnSend)
    ON_NOTIFY(NM_RETURN, IDC_HORN_EDIT, OnEditReturn)
    ON_NOTIFY(EN_LINK, IDC_HORN_EDIT, OnLinkClicked)
    ON_MESSAGE(kFacePickedMessage, OnFacePicked)
    ON_MESSAGE(kSentMessage, OnHornSent)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CDialogHorn::CDialogHorn(IHornDialogRoom& room, int hornMode)
    : CDialogPopup(kTemplate, room.RoomWindow()), m_room(room), m_nHornMode(hornMode)
{
    LoadHornColor();
    m_hornFormat = g_GlobalData.HornTextFormat;
}

CDialogHorn::~CDialogHorn()
{
    // The picker reports to this dialog, so its window has to go before the dialog does.
    FreePicker();
    if (m_hCaptionPicture)
        ::DeleteObject(m_hCaptionPicture);
}

void CDialogHorn::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_HORN_SMALL, m_small);
    DDX_Control(dx, IDC_HORN_BIG, m_big);
    DDX_Control(dx, IDC_HORN_NOTICE, m_notice);
    DDX_Control(dx, IDC_HORN_FLY, m_fly);
    DDX_Control(dx, IDC_HORN_PRICE, m_price);
    DDX_Control(dx, IDC_HORN_TARGET_LABEL, m_targetLabel);
    DDX_Control(dx, IDC_HORN_TARGET, m_target);
    DDX_Control(dx, IDC_HORN_FACES, m_faces);
    DDX_Control(dx, IDC_HORN_COLOR, m_color);
    DDX_Control(dx, IDC_HORN_FONT, m_font);
    DDX_Control(dx, IDC_HORN_SEND, m_send);
}

BOOL CDialogHorn::OnInitDialog()
{
    InitDialog(false);
    return TRUE;
}

// Sets up the controls for one of three openings: notice (m_nHornMode is 0), ordinary horns, or a
// new dialog with package mode 2, which offers the fly-screen horn. The order counts: the controls
// must be bound first, ChooseKind then sets the buttons, and the later calls adjust what it set.
void CDialogHorn::InitDialog(bool newDialog)
{
    m_bNewDialog = newDialog;
    CDialogPopup::OnInitDialog();
    m_targetLabel.ShowWindow(SW_HIDE);
    m_target.ShowWindow(SW_HIDE);
    CRect client;
    GetClientRect(&client);
    const bool flyPackage = newDialog && m_nPackageMode == 2;
    if (!flyPackage)
        CheckDlgButton(IDC_HORN_SMALL, BST_CHECKED);

    // The kind buttons in one row, those left out hidden and disabled.
    const std::vector<UINT> row = HornRadioRow(m_nHornMode != 0, newDialog, m_nPackageMode, OwnRole());
    // Hiding the four buttons first lets the loop below show just those in the row. They are
    // placed by position and not by id, so one that is left out leaves no gap.
    for (CButton* radio : {&m_small, &m_big, &m_notice, &m_fly}) {
        radio->ShowWindow(SW_HIDE);
        radio->EnableWindow(FALSE);
        radio->SetFont(&g_SkinManager.NormalFont);
    }
    for (size_t n = 0; n < row.size(); ++n) {
        CWnd* radio = GetDlgItem(static_cast<int>(row[n]));
        const RECT place = HornRadioRect(client.left, client.top, static_cast<int>(n));
        radio->MoveWindow(&place);
        radio->ShowWindow(SW_SHOW);
        // The notice button may appear in the row without being usable: it stays disabled for a
        // role without notice rights.
        radio->EnableWindow(row[n] != IDC_HORN_NOTICE || HasTempNoticeRights(OwnRole()));
    }
    if (!m_nHornMode)
        CheckDlgButton(IDC_HORN_NOTICE, BST_UNCHECKED);

    m_price.SetBkColor(g_SkinManager.DialogColor);
    m_price.SetTextColor(g_SkinManager.ItemTextColor);
    m_targetLabel.SetBkColor(g_SkinManager.DialogColor);
    m_targetLabel.SetTextColor(g_SkinManager.ItemTextColor);
    m_targetLabel.SetText(u"对方ID(可不填)：");
    m_target.SetBkColor(0xFFFFFF);
    m_target.SetNumberOnly(1);
    for (CZWDlgBtn* button : {&m_faces, &m_color, &m_font, &m_send})
        button->SetFont(&g_SkinManager.NormalFont);

    if (m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, kEditRect,
                      this, IDC_HORN_EDIT)) {
        // A starting limit; ChooseKind replaces it with that of the chosen kind.
        m_edit.LimitText(120);
        m_edit.SetMaxLines(8);
        m_edit.SetBackgroundColor(FALSE, 0xFFFFFF);
        m_edit.SetAutoUrlDetect(TRUE);
        m_edit.SetFont(&g_SkinManager.NormalFont);
        // Text given through SetText before the edit existed was kept and goes in now.
        if (!m_strPreset.IsEmpty())
            m_edit.SetWindowText(m_strPreset);
        SetEditColor(static_cast<int>(HornEditColor::HornColor));
    }

    if (!flyPackage)
        g_LanguageTable.LocalizeDialog(this, IDD_HORN);
    // Read back after LocalizeDialog, so a caption changed there is also the one drawn.
    CString price;
    m_price.GetWindowText(price);
    m_price.SetText(price); // the static draws its own text
    if (!m_nHornMode)
        OnTempNotice();
    else if (flyPackage)
        OnFlyScreenHorn();
    SetTitleText(m_nHornMode ? u"发送小喇叭" : u"发送公告");
    SetFontMode(m_nHornMode ? 0 : 1);
    // SetFontMode(0) has just enabled the colour button, so it is switched off again here.
    if (flyPackage)
        EnableButton(m_color, false);

    const CString picture = GetAppPath() + u"Skins\\CorvixClient\\Main\\horn.bmp";
    // Lets InitDialog run again without losing the handle of the earlier picture.
    if (m_hCaptionPicture)
        ::DeleteObject(m_hCaptionPicture);
    m_hCaptionPicture = g_SkinManager.LoadBitmap(picture, static_cast<COLORREF>(-1));
    ApplyHornFont(m_edit);
    // ApplyHornFont also sets the notice format's colour, so a horn needs its own colour put back.
    // A notice keeps the colour of the format.
    if (m_nHornKind != kHornTempNotice)
        SetEditColor(static_cast<int>(HornKindRuleOf(m_nHornKind).editColor));
    GotoDlgCtrl(&m_edit);
}

void CDialogHorn::SetText(const CString& text)
{
    // Kept as well as shown, so the call works both before and after the edit is made.
    m_strPreset = text;
    if (m_edit.GetSafeHwnd())
        m_edit.SetWindowText(text);
}

void CDialogHorn::HandleSysCommand(UINT id, LPARAM param)
{
    // Windows uses the low four bits of the command itself, so they are masked off before the
    // comparison.
    if ((id & 0xFFF0) == SC_CLOSE) {
        // Fetched before the dialog is torn down. The message below is posted, so the room acts on
        // it after this handler has returned, and the base class is skipped because the close is
        // already done.
        CWnd* room = m_room.RoomWindow();
        CloseDialog();
        if (room && room->GetSafeHwnd())
            room->PostMessage(kClosedMessage, 0, 0);
        return;
    }
    CDialogPopup::OnSysCommand(id, param);
}

void CDialogHorn::OnSysCommand(UINT id, LPARAM lParam)
{
    HandleSysCommand(id, lParam);
}

// The timer is killed while the window still exists. DestroyWindow brings OnDestroy, which frees
// the picker and the timer as well; those steps do nothing the second time. The picture handle is
// set to null so the destructor does not delete it again.
void CDialogHorn::CloseDialog()
{
    KillReplyTimer();
    if (GetSafeHwnd())
        DestroyWindow();
    FreePicker();
    if (m_hCaptionPicture) {
        ::DeleteObject(m_hCaptionPicture);
        m_hCaptionPicture = nullptr;
    }
}

void CDialogHorn::EnableButton(CZWDlgBtn& button, bool enable)
{
    if (!button.GetSafeHwnd())
        return;
    button.EnableWindow(enable);
    // m_crText is a plain field, so the new colour shows only after the Invalidate below.
    button.m_crText = enable ? 0 : kDisabledButtonTextColor;
    button.Invalidate();
}

void CDialogHorn::EnableSend()
{
    // An answer came (or none will): the reply timer has done its work.
    KillReplyTimer();
    const HornKindRule& rule = HornKindRuleOf(m_nHornKind);
    EnableButton(m_send, true);
    if (m_edit.GetSafeHwnd())
        m_edit.EnableWindow(TRUE);
    // The kind's own enables hold: no colour for a fly-screen horn.
    EnableButton(m_color, rule.colorButton && !(m_bNewDialog && m_nPackageMode == 2));
    EnableButton(m_faces, rule.faceButton);
}

// Locks sending, faces and colour while an answer is awaited. The font button is left alone here,
// and for the same reason EnableSend does not restore it.
void CDialogHorn::DisableSend()
{
    EnableButton(m_send, false);
    EnableButton(m_faces, false);
    EnableButton(m_color, false);
}

void CDialogHorn::ClearText()
{
    if (!m_edit.GetSafeHwnd())
        return;
    m_edit.SetSel(0, -1);
    m_edit.ReplaceSel(u"");
}

void CDialogHorn::SaveHornColor()
{
    const CString file = g_GlobalData.GetSettingsFile();
    CGlobalData::SetIniInt(file, u"CHATTEXTINFO", u"HornTextColor", static_cast<int>(m_crHornText));
}

void CDialogHorn::LoadHornColor()
{
    const CString file = g_GlobalData.GetSettingsFile();
    // Must use the same section and key as SaveHornColor; with no stored value the colour is 0,
    // black.
    m_crHornText = static_cast<COLORREF>(CGlobalData::GetIniInt(file, u"CHATTEXTINFO", u"HornTextColor", 0));
}

// Font and colour exclude each other here: a notice carries a font, a horn a colour.
void CDialogHorn::SetFontMode(int on)
{
    EnableButton(m_font, on != 0);
    EnableButton(m_color, on == 0);
}

void CDialogHorn::ApplyHornFont(CChatRichEdit& edit)
{
    if (!edit.GetSafeHwnd())
        return;
    CHARFORMAT2 cf = FormatOf(g_GlobalData.HornTextFormat, edit);
    ApplyToAll(edit, cf);
}

// Mode 2 takes the horn colour, mode 3 the colour of the notice format, and other values give
// black. The mask names the colour alone, so face and size stay as they are.
void CDialogHorn::SetEditColor(int mode)
{
    CHARFORMAT2 cf;
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = mode == 2 ? m_crHornText : mode == 3 ? g_GlobalData.HornTextFormat.color : 0;
    ApplyToAll(m_edit, cf);
}

// Makes a kind current by applying its rule to the target row, the radio buttons, the tool
// buttons, the edit's colour and limit, and the price line. The radio handlers and InitDialog both
// come through here, so the controls and m_nHornKind change together.
void CDialogHorn::ChooseKind(int kind)
{
    const HornKindRule& rule = HornKindRuleOf(kind);
    const int show = rule.targetRow ? SW_SHOW : SW_HIDE;
    m_targetLabel.ShowWindow(show);
    m_target.ShowWindow(show);
    // The buttons are BS_RADIOBUTTON, not the automatic style, so a click does not move the mark;
    // it is set here for the four of them.
    for (UINT id : {IDC_HORN_SMALL, IDC_HORN_BIG, IDC_HORN_NOTICE, IDC_HORN_FLY})
        CheckDlgButton(static_cast<int>(id), id == rule.radio ? BST_CHECKED : BST_UNCHECKED);
    EnableButton(m_font, rule.fontButton);
    EnableButton(m_color, rule.colorButton);
    EnableButton(m_faces, rule.faceButton);
    SetEditColor(static_cast<int>(rule.editColor));
    m_nHornKind = kind;
    // The limit holds back further typing but does not shorten text already there, which is why
    // the fly-screen case below cuts it: with a limit of 50, a text of 80 keeps its first 50
    // characters.
    if (m_edit.GetSafeHwnd())
        m_edit.LimitText(rule.limit);
    // A kind without a price key shows the fixed fly-screen text.
    const CString price = rule.priceKey ? g_LanguageTable.GetString(u"DIALOGS", rule.priceKey) : CString(kFlyScreenPriceText);
    m_price.SetWindowText(price);
    m_price.SetText(price);
    if (kind == kHornFlyScreen && m_edit.GetSafeHwnd()) {
        const CString text = EditText();
        if (text.GetLength() > rule.limit)
            m_edit.SetWindowText(text.Left(rule.limit));
    }
}

void CDialogHorn::OnSmallHorn() { ChooseKind(kHornSmall); }
void CDialogHorn::OnBigHorn() { ChooseKind(kHornBig); }
void CDialogHorn::OnTempNotice() { ChooseKind(kHornTempNotice); }
void CDialogHorn::OnFlyScreenHorn() { ChooseKind(kHornFlyScreen); }

CString CDialogHorn::OwnNick()
{
    const WCHAR* nick = g_GlobalData.CurrentUser.nickName;
    int length = 0;
    // The name field holds at most 32 characters and may be full, with no terminator; the count
    // stops at whichever comes first.
    while (length < 32 && nick[length])
        ++length;
    return CString(nick, length);
}

CString CDialogHorn::EditText() const
{
    CString text;
    if (m_edit.GetSafeHwnd())
        m_edit.GetWindowText(text);
    return text;
}

void CDialogHorn::StartReplyTimer(int kind)
{
    // An earlier timer goes first, so one wait at a time runs. Kinds that await no reply get no
    // timer.
    KillReplyTimer();
    if (!AwaitsReply(kind))
        return;
    m_nReplyTimer = SetTimer(kReplyTimer, kReplyTimeoutMs);
}

void CDialogHorn::KillReplyTimer()
{
    if (m_nReplyTimer && GetSafeHwnd())
        KillTimer(kReplyTimer);
    // Cleared even when the window is gone, so the method can be called again without effect.
    m_nReplyTimer = 0;
}

// Enter in the edit (without Ctrl, which makes a line break there) sends.
void CDialogHorn::OnEditReturn(NMHDR*, LRESULT* result)
{
    OnSend();
    *result = 0;
}

void CDialogHorn::OnSend()
{
    const CString typed = EditText();
    // Tests the text as typed: a text of blanks is not empty and goes on.
    if (typed.IsEmpty()) {
        m_room.AskUser(u"请输入发送的内容！如果不发送内容，可以点右上角的关闭按钮！", MB_OK);
        return;
    }
    if (m_room.RoomId() == 0)
        return; // no room session: nothing goes out
    switch (m_nHornKind) {
    case kHornSmall: SendSmallHorn(typed); break;
    case kHornBig: SendBigHorn(typed); break;
    case kHornFlyScreen: SendFlyScreenHorn(typed); break;
    case kHornTempNotice: SendTempNotice(typed); break;
    default: break;
    }
}

void CDialogHorn::DispatchHorn(const CString& text, int kind)
{
    const ChatSendRecord record = BuildHornRecord(m_crHornText, text);
    // The record is a local, so its address is good just for the duration of this call, and its
    // own length says how many bytes of it count.
    m_room.SendHorn(reinterpret_cast<const BYTE*>(&record), record.length, kind);
}

void CDialogHorn::SendSmallHorn(const CString& typed)
{
    // Refused before the buttons are locked: nothing is sent, so no reply would come to unlock
    // them.
    if (OwnInvisible()) {
        m_room.ShowSystemText(kInvisibleHorn);
        return;
    }
    // Locked before sending, so a second click cannot send the horn again while the reply is
    // awaited.
    DisableSend();
    StartReplyTimer(kHornSmall);
    // The filter runs over the finished line, so the nick is filtered along with the typed text.
    const CString text = ApplyWordFilter(SmallHornText(OwnNick(), OwnId(), typed), g_GlobalData.WordFilter);
    DispatchHorn(text, kHornSmall);
}

void CDialogHorn::SendBigHorn(const CString& typed)
{
    DisableSend();
    StartReplyTimer(kHornBig);
    const CString text =
        ApplyWordFilter(BigHornText(OwnNick(), OwnId(), typed, OwnInvisible()), g_GlobalData.WordFilter);
    DispatchHorn(text, kHornBig);
}

void CDialogHorn::SendFlyScreenHorn(const CString& typed)
{
    if (OwnInvisible()) {
        m_room.ShowSystemText(kInvisibleHorn);
        return;
    }
    CString field;
    if (m_target.GetSafeHwnd())
        m_target.GetWindowText(field);
    CString targetName;
    // The target is optional, and an empty field skips the checks. The refusals return before the
    // timer and the lock, so the user can correct the id and send again.
    if (!field.IsEmpty()) {
        const LONG id = TypedId(field);
        if (g_GlobalData.IsCurrentUserId(static_cast<DWORD>(id))) {
            m_room.AskUser(u"你输入的ID不能是自己的ID！", MB_OK);
            return;
        }
        // Besides checking that the user is in the room, this fills targetName for the text below.
        if (!m_room.FindRoomUser(id, targetName)) {
            m_room.AskUser(u"你输入的ID不存在，或者不在本房间！", MB_OK);
            return;
        }
    }
    const CString text = ApplyWordFilter(
        FlyScreenHornText(m_room.RoomId(), OwnNick(), OwnId(), typed, field, targetName, LocalClock()),
        g_GlobalData.WordFilter);
    StartReplyTimer(kHornFlyScreen);
    DispatchHorn(text, kHornFlyScreen);
    DisableSend();
}

void CDialogHorn::SendTempNotice(const CString& typed)
{
    // The order matters: faces are filtered by the sender's role first, then words, and the
    // signature is joined on last.
    const CString text = SignedTempNotice(
        ApplyWordFilter(FilterTempNoticeFaces(typed, OwnRole(), g_GlobalData), g_GlobalData.WordFilter),
        TempNoticeSignature(OwnNick(), OwnId()));
    if (OwnInvisible()) {
        m_room.ShowSystemText(u"您当前处于隐身状态，不能发临时公告！");
        return;
    }
    // Checked here as well as at the radio button, because a dialog opened for notices selects
    // that kind without looking at the button.
    if (!HasTempNoticeRights(OwnRole()))
        return;
    const ChatSendRecord record = BuildTempNoticeRecord(g_GlobalData.HornTextFormat, text);
    // A failed send returns here, so the typed text stays in the edit for another try and no echo
    // appears.
    if (!m_room.SendChat(reinterpret_cast<const BYTE*>(&record), record.length, OwnId(), 0))
        return;
    // Built from the record that was sent, so the sender sees the same notice in the room's chat.
    const QueuedChatRecord echo = BuildTempNoticeEcho(record, OwnId());
    m_room.AddRoomChat(reinterpret_cast<const BYTE*>(&echo));
    ClearText();
}

void CDialogHorn::OnTimer(UINT_PTR)
{
    // A window timer repeats until it is killed, so without this the failure message would come
    // again after the next interval.
    KillReplyTimer();
    if (m_room.RoomWindow())
        m_room.ShowSystemMessage(u"发送小喇叭失败", -1);
    EnableSend();
}

LRESULT CDialogHorn::OnHornSent(WPARAM, LPARAM)
{
    // Stopped first, so a failure message cannot follow a success.
    KillReplyTimer();
    EnableSend();
    EndDialog(IDOK);
    return 1;
}

void CDialogHorn::OnPickColor()
{
    auto& choose = GetHornPickers().chooseColor;
    COLORREF colour = m_crHornText;
    // Without a chooser, after a cancel or with the same colour picked again, nothing is saved or
    // repainted.
    if (!choose || !choose(this, colour) || colour == m_crHornText)
        return;
    m_crHornText = colour;
    SaveHornColor();
    SetEditColor(static_cast<int>(HornEditColor::HornColor));
}

void CDialogHorn::OnPickFont()
{
    auto& choose = GetHornPickers().chooseFont;
    TextFormat& global = g_GlobalData.HornTextFormat;
    COLORREF colour = m_hornFormat.color;
    if (!choose || !choose(this, global.font, colour))
        return;
    global.color = colour;
    m_hornFormat.color = colour;
    m_hornFormat.font = global.font;
    LONG height = global.font.lfHeight < 0 ? -global.font.lfHeight : global.font.lfHeight;
    // The chosen font was copied to m_hornFormat above, before this limit: the global format, used
    // for the edit and for notices, keeps a positive height from 12 to 16. So -20 becomes 16, -14
    // becomes 14 and 9 becomes 12.
    global.font.lfHeight = height >= 16 ? 16 : height <= 12 ? 12 : height;
    g_GlobalData.SaveFonts();
    ApplyHornFont(m_edit);
}

void CDialogHorn::FreePicker()
{
    // After a pick the picker has already destroyed its own window, and then just the object is
    // left to free.
    if (m_picker && m_picker->GetSafeHwnd())
        m_picker->DestroyWindow();
    m_picker.reset();
}

void CDialogHorn::OnFaces()
{
    CRect button;
    m_faces.GetWindowRect(&button);
    // An earlier picker goes before a new one opens, so the dialog holds one at a time.
    FreePicker();
    if (auto& open = GetHornPickers().openFaces)
        m_picker.reset(open(3, 0, button, this, m_room.RoomWindow()));
}

LRESULT CDialogHorn::OnFacePicked(WPARAM, LPARAM face)
{
    if (!face || !m_edit.GetSafeHwnd())
        return 1;
    const long end = m_edit.GetTextLength();
    m_edit.SetSel(end, end);
    // lParam is read as a zero-terminated wide string, so the picked record has to begin with its
    // code; a code "abc" is inserted as ":abc". It goes to the end of the text, wherever the caret
    // was.
    m_edit.ReplaceSel(CString(u":") + reinterpret_cast<const char16_t*>(face));
    m_edit.SetFocus();
    return 1;
}

void CDialogHorn::OnLinkClicked(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const ENLINK* link = reinterpret_cast<const ENLINK*>(header);
    if (!link)
        return;
    // The link opens on the press. The result 1 keeps the rich edit from handling the press
    // itself, and the release is swallowed the same way.
    if (link->msg == WM_LBUTTONDOWN) {
        long start = 0, end = 0;
        m_edit.GetSel(start, end);
        m_edit.SetSel(link->chrg.cpMin, link->chrg.cpMax);
        CString text = EditText().Mid(link->chrg.cpMin, link->chrg.cpMax - link->chrg.cpMin);
        m_edit.SetSel(start, end);
        if (text.Find(u"://") > 0)
            OpenUrl(GetSafeHwnd(), text, SW_SHOWNORMAL);
        *result = 1;
    } else if (link->msg == WM_LBUTTONUP) {
        *result = 1;
    }
}

// Also covers an end through EndDialog, as after a successful send, which does not pass through
// CloseDialog.
void CDialogHorn::OnDestroy()
{
    CDialogPopup::OnDestroy();
    FreePicker();
    KillReplyTimer();
}

void CDialogHorn::DrawCaptionText(CDC* dc, int x, int y)
{
    if (m_hCaptionPicture) {
        BITMAP info{};
        ::GetObjectW(m_hCaptionPicture, sizeof info, &info);
        // Centred in the caption by height: a caption of 28 and a picture of 16 give y = 6. The
        // title then moves right by the picture's width plus 5.
        DrawStripRow(dc, x, (GetCaptionHeight() - info.bmHeight) / 2, m_hCaptionPicture, 1, 0, 0xFF00FF);
        x += info.bmWidth + 5;
    }
    CDialogPopup::DrawCaptionText(dc, x, y);
}
