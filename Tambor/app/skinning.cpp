/*
 * Gives the program's windows their common look: one font, and colours and skin records applied to
 * the template's controls. The controls must exist already, so callers come here after the base
 * class has initialised the dialog.
 */
#include "skinning.h"

#include "cwnd.h"
#include "tambor_app.h"

CSkinConfContext& TheSkinContext()
{
    return TheTamborApp().skin;
}

void UseDialogFont(CWnd& window, CFont& font)
{
    // A font made earlier is reused. Height -12 means 12 pixels per character, 9 points at 96 dpi:
    // 9 * 96 / 72 = 12.
    if (!font.m_hObject)
        font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, u"宋体");
    window.SetFont(&font, FALSE);
    // Reaches direct children; the controls inside a child page need the page's own call.
    for (CWnd* child = window.GetWindow(GW_CHILD); child; child = child->GetNextWindow())
        child->SetFont(&font, FALSE);
}

void SkinText(CColorStatic& text, CWnd* parent, int id, COLORREF colour, bool bold)
{
    text.SubclassDlgItem(id, parent);
    text.SetColor(colour, RGB(255, 255, 255), RGB(255, 255, 255));
    text.SetBold(bold);
}

void SkinCombo(CSkinComboBox& combo, CWnd* parent, int id, COLORREF frame)
{
    SkinComponentConf conf;
    TheSkinContext().GetComponentSkinConf(0, 2, u"ComboBoxBtn", &conf);
    combo.ApplySkinConf(conf, RGB(255, 255, 255));
    combo.SubclassDlgItem(id, parent);
    combo.SetColorFrame(frame);
}
