/*
 * Runs the dialog in which a room's greeting text and its format are edited. The constructor
 * starts m_format at a default, and OnInitDialog replaces it with the room's stored format,
 * creates the edit box and fills it. OnFont changes m_format and lets ApplyFormat show it, while
 * OnFaces opens a picker whose answer arrives later as a window message and ends up in the edit
 * box. Nothing reaches the global data until OnSave, so cancelling leaves the stored greeting as
 * it was.
 */
#include "dialog_set_greetings.h"

#include "global_data.h"
#include "horn_pickers.h"
#include "paths.h"
#include "room_notice_form.h"
#include "skin_manager.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CDialogSetGreetings, CDialogPopup)

namespace {

// The edit box in client coordinates. OnPaintBackground draws its frame one pixel further out on
// each side, at 29, 64, 346, 126, so the two rectangles have to be changed together.
constexpr RECT kEditRect = {30, 65, 345, 125};

TextFormat DefaultGreetingFormat()
{
    TextFormat format{};
    format.font.lfHeight = 14;
    std::memcpy(format.font.lfFaceName, u"宋体", sizeof(u"宋体"));
    return format;
}

} // namespace

const DialogResource CDialogSetGreetings::kTemplate(
    {IDD_SET_GREETINGS, 375, 176, WS_POPUP, u"设置问候语",
     {{WC_BUTTON, IDC_GREETING_FONT, u"", 30, 38, 22, 22, WS_VISIBLE | BS_OWNERDRAW},
      {WC_BUTTON, IDC_GREETING_FACES, u"", 56, 38, 22, 22, WS_VISIBLE | BS_OWNERDRAW},
      {WC_BUTTON, IDC_GREETING_SAVE, u"保存", 205, 140, 70, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW},
      {WC_BUTTON, IDCANCEL, u"取消", 280, 140, 70, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW}}});

// Cancel has no entry here and is left to the base class, so closing that way does not pass
// through OnSave.
BEGIN_MESSAGE_MAP(CDialogSetGreetings, CDialogPopup)
    ON_BN_CLICKED(IDC_GREETING_FONT, OnFont)
    ON_BN_CLICKED(IDC_GREETING_FACES, OnFaces)
    ON_BN_CLICKED(IDC_GREETING_SAVE, OnSave)
    ON_MESSAGE(WM_USER + 10, OnFacePicked)
END_MESSAGE_MAP()

CDialogSetGreetings::CDialogSetGreetings(IHornDialogRoom* room)
    : CDialogPopup(kTemplate, room ? room->RoomWindow() : nullptr), m_pRoom(room), m_format(DefaultGreetingFormat())
{
}

CDialogSetGreetings::~CDialogSetGreetings()
{
    // The picker's window is destroyed while its object still exists; the unique_ptr deletes the
    // object itself after this body has run.
    if (m_picker && m_picker->GetSafeHwnd())
        m_picker->DestroyWindow();
    for (HBITMAP picture : {m_hFontPicture, m_hFacePicture}) {
        if (picture)
            ::DeleteObject(picture);
    }
}

void CDialogSetGreetings::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_GREETING_FONT, m_fontButton);
    DDX_Control(dx, IDC_GREETING_FACES, m_facesButton);
    DDX_Control(dx, IDC_GREETING_SAVE, m_save);
    DDX_Control(dx, IDCANCEL, m_cancel);
}

BOOL CDialogSetGreetings::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    const LONG roomId = m_pRoom ? m_pRoom->RoomId() : 0;
    // Without a room, m_format keeps the default that the constructor gave it.
    if (m_pRoom)
        g_GlobalData.GetGreetingFormat(m_format, roomId);
    if (m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, kEditRect,
                      this, IDC_GREETING_TEXT)) {
        m_edit.LimitText(150);
        m_edit.SetBackgroundColor(FALSE, 0xFFFFFF);
        m_edit.SetFont(&g_SkinManager.NormalFont);
        // The text goes in before ApplyFormat runs, because ApplyFormat formats what the box
        // already holds.
        if (m_pRoom)
            m_edit.SetWindowText(g_GlobalData.GetGreetingText(roomId));
        ApplyFormat();
    }
    // The members are references, so the loop below writes the loaded handles straight into
    // m_hFontPicture and m_hFacePicture, where the destructor finds them to delete.
    struct Button {
        CSkinButtonEx& button;
        HBITMAP& picture;
        const char16_t* file;
        const char16_t* tip;
    };
    for (const Button& b : {Button{m_fontButton, m_hFontPicture, u"greet_font.bmp", u"文字"},
                            Button{m_facesButton, m_hFacePicture, u"greet_face.bmp", u"表情"}}) {
        b.picture = g_SkinManager.LoadBitmap(GetAppPath() + u"Skins\\CorvixClient\\Main\\" + b.file, 0xFF00FF);
        b.button.SetBitmap(b.picture, 0xFF00FF, 4);
        b.button.m_crText = g_SkinManager.ItemTextColor;
        b.button.SetToolTipText(b.tip);
    }
    for (CZWDlgBtn* button : {&m_save, &m_cancel})
        button->SetFont(&g_SkinManager.NormalFont);
    return TRUE;
}

void CDialogSetGreetings::ApplyFormat()
{
    if (!m_edit.GetSafeHwnd())
        return;
    CHARFORMAT2 cf;
    // The mask covers bold, italic and underline, so an effect left out of dwEffects is switched
    // off rather than kept from earlier text.
    cf.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_FACE | CFM_SIZE;
    cf.crTextColor = m_format.color;
    // A format without a face name ignores its own height as well: 195 twips are 9.75 points.
    // Colour and effects are still taken from m_format.
    if (!m_format.font.lfFaceName[0]) {
        std::memcpy(cf.szFaceName, u"宋体", sizeof(u"宋体"));
        cf.yHeight = 195;
    } else {
        std::memcpy(cf.szFaceName, m_format.font.lfFaceName, sizeof cf.szFaceName);
        cf.szFaceName[31] = 0;
        // A LOGFONT height may be negative, so the sign is dropped: -16 and 16 both give 16
        // pixels, and 0 falls back to 12.
        const LONG height = m_format.font.lfHeight < 0 ? -m_format.font.lfHeight : m_format.font.lfHeight;
        cf.yHeight = m_edit.PixelsToTwips(height > 0 ? height : 12);
    }
    // A weight of exactly 700 counts as bold; 600 or 800 shows as normal.
    cf.dwEffects = (m_format.font.lfWeight == 700 ? CFE_BOLD : 0) | (m_format.font.lfItalic ? CFE_ITALIC : 0) |
                   (m_format.font.lfUnderline ? CFE_UNDERLINE : 0);
    // Formats the existing text through a selection of everything, drops the selection, then sets
    // the same format as the default for text still to come.
    m_edit.SetSel(0, -1);
    m_edit.SetSelectionCharFormat(cf);
    m_edit.SetSel(-1, -1);
    m_edit.SetDefaultCharFormat(cf);
}

void CDialogSetGreetings::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    CBrush frame;
    frame.CreateSolidBrush(g_SkinManager.LineColor);
    const CRect around(29, 64, 346, 126);
    dc->FrameRect(&around, &frame);
}

void CDialogSetGreetings::OnFont()
{
    auto& choose = GetHornPickers().chooseFont;
    // The colour is edited in a copy and taken over after the picker reports success, whereas the
    // font is handed over directly and edited in place.
    COLORREF colour = m_format.color;
    if (!choose || !choose(this, m_format.font, colour))
        return;
    m_format.color = colour;
    m_format.font.lfHeight = ClampGreetingHeight(m_format.font.lfHeight);
    ApplyFormat();
}

void CDialogSetGreetings::OnFaces()
{
    // At most one picker exists at a time: the earlier window is destroyed first, then its object
    // is released.
    if (m_picker && m_picker->GetSafeHwnd())
        m_picker->DestroyWindow();
    m_picker.reset();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    // The rectangle runs from the cursor to the lower right corner of the dialog's client area,
    // both in screen coordinates.
    const RECT place{cursor.x, cursor.y, client.right, client.bottom};
    if (auto& open = GetHornPickers().openFaces)
        m_picker.reset(open(2, 0, place, this, m_pRoom ? m_pRoom->RoomWindow() : nullptr));
}

LRESULT CDialogSetGreetings::OnFacePicked(WPARAM, LPARAM face)
{
    if (!face || !m_edit.GetSafeHwnd())
        return 1;
    // The face is added at the end of the text, wherever the caret stood. A face string of "12" is
    // inserted as ":12".
    const long end = m_edit.GetTextLength();
    m_edit.SetSel(end, end);
    CHARFORMAT2 red;
    red.dwMask = CFM_COLOR;
    // COLORREF keeps red in the lowest byte, so this is red 255, green 20, blue 20.
    red.crTextColor = 0x1414FF;
    m_edit.SetSelectionCharFormat(red);
    m_edit.ReplaceSel(CString(u":") + reinterpret_cast<const char16_t*>(face));
    m_edit.SetFocus();
    CHARFORMAT2 black;
    black.dwMask = CFM_COLOR;
    m_edit.SetSelectionCharFormat(black);
    return 1;
}

void CDialogSetGreetings::OnSave()
{
    if (m_pRoom) {
        const LONG roomId = m_pRoom->RoomId();
        CString text;
        // A CString carries characters without formatting, so the red of inserted faces is not
        // part of what is stored.
        m_edit.GetWindowText(text);
        g_GlobalData.SetGreetingFormat(m_format, roomId);
        g_GlobalData.SetGreetingText(text, roomId);
    }
    EndDialog(IDOK);
}
