// Rich edit 2.0 (window class "RichEdit20A"/"RichEdit20W") over QTextEdit:
// the messages the client sends it, with positions as the rich edit counts
// them (a line break or an embedded picture is one position), and pictures
// embedded through a small IRichEditOle.
#pragma once

#include "cwnd.h"

constexpr const char16_t* RICHEDIT_CLASSA = u"RichEdit20A";
constexpr const char16_t* RICHEDIT_CLASSW = u"RichEdit20W";

constexpr UINT EM_GETRECT = 0xB2, EM_LINEINDEX = 0xBB, EM_LINEFROMCHAR = 0xC9, EM_POSFROMCHAR = 0xD6,
               EM_CANPASTE = 0x432, EM_EXGETSEL = 0x434, EM_EXLIMITTEXT = 0x435, EM_EXSETSEL = 0x437,
               EM_GETCHARFORMAT = 0x43A, EM_GETOLEINTERFACE = 0x43C, EM_SETBKGNDCOLOR = 0x443, EM_SETCHARFORMAT = 0x444,
               EM_AUTOURLDETECT = 0x45B;
constexpr UINT EN_LINK = 0x070B;
constexpr UINT SCF_DEFAULT = 0, SCF_SELECTION = 1;
constexpr DWORD CFM_BOLD = 0x1, CFM_ITALIC = 0x2, CFM_UNDERLINE = 0x4, CFM_SIZE = 0x80000000, CFM_COLOR = 0x40000000,
               CFM_FACE = 0x20000000;
constexpr DWORD CFE_BOLD = 0x1, CFE_ITALIC = 0x2, CFE_UNDERLINE = 0x4, CFE_AUTOCOLOR = 0x40000000;

struct CHARRANGE {
    LONG cpMin;
    LONG cpMax;
};
struct POINTL {
    LONG x;
    LONG y;
};
struct CHARFORMAT2W {
    UINT cbSize = sizeof(CHARFORMAT2W);
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    LONG yHeight = 0; // twips
    LONG yOffset = 0;
    COLORREF crTextColor = 0;
    BYTE bCharSet = 0;
    BYTE bPitchAndFamily = 0;
    char16_t szFaceName[32] = {};
};
using CHARFORMAT2 = CHARFORMAT2W;
struct ENLINK {
    NMHDR nmhdr;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    CHARRANGE chrg;
};

// An embedded object: here an animated picture from a file.
constexpr LONG REO_CP_SELECTION = -1;
constexpr DWORD REO_BELOWBASELINE = 0x2;
struct REOBJECT {
    DWORD cbStruct = sizeof(REOBJECT);
    LONG cp = REO_CP_SELECTION;
    const char16_t* picturePath = nullptr; // the picture file (GIF frames animate)
    DWORD dwFlags = 0;
    DWORD dwUser = 0;
    int frame = 0; // read back: the frame the picture shows now
};

// The edit's object interface (EM_GETOLEINTERFACE); Release gives it back.
class IRichEditOle {
public:
    explicit IRichEditOle(HWND edit) : m_edit(edit) {}
    // S_OK (0) when the picture was loaded and inserted, otherwise nonzero.
    long InsertObject(REOBJECT* object);
    LONG GetObjectCount() const;
    long GetObject(LONG index, REOBJECT* object) const;
    void Release() { delete this; }

private:
    HWND m_edit;
};

// Hides a rich edit's caret until it is focused anew.
BOOL HideCaret(HWND window);
// Makes the rich edit's window classes known.
BOOL AfxInitRichEdit2();

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetSel(long start, long end)
    {
        CHARRANGE r{start, end};
        SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
    }
    void GetSel(long& start, long& end) const
    {
        CHARRANGE r{};
        SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&r));
        start = r.cpMin, end = r.cpMax;
    }
    void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text)); }
    void LimitText(long max = 0) { SendMessage(EM_EXLIMITTEXT, 0, max); }
    long GetLimitText() const { return static_cast<long>(SendMessage(EM_GETLIMITTEXT)); }
    long GetTextLength() const { return static_cast<long>(SendMessage(WM_GETTEXTLENGTH)); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    int LineIndex(int line = -1) const { return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line))); }
    int LineFromChar(long index) const { return static_cast<int>(SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(index))); }
    CPoint PosFromChar(long index) const
    {
        POINTL p{};
        SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), index);
        return CPoint(p.x, p.y);
    }
    void GetRect(RECT* rect) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(rect)); }
    DWORD GetSelectionCharFormat(CHARFORMAT2& cf) const
    {
        return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
    }
    BOOL SetSelectionCharFormat(CHARFORMAT2& cf)
    {
        return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
    }
    BOOL SetDefaultCharFormat(CHARFORMAT2& cf)
    {
        return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
    }
    // useSystem TRUE: the system's window colour.
    COLORREF SetBackgroundColor(BOOL useSystem, COLORREF color)
    {
        return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, useSystem, static_cast<LPARAM>(color)));
    }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
    BOOL CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
    BOOL CanPaste() const { return static_cast<BOOL>(SendMessage(EM_CANPASTE)); }
    IRichEditOle* GetIRichEditOle() const
    {
        return reinterpret_cast<IRichEditOle*>(SendMessage(EM_GETOLEINTERFACE));
    }
};
