// The steps every skinned control of the program takes: the record filled
// by name, applied, the template control subclassed, then text options and
// colours.
#pragma once

#include "cgdiobject.h"
#include "vellum.h"

class CWnd;

CSkinConfContext& TheSkinContext();

// 9-point 宋体 on every child of the window.
void UseDialogFont(CWnd& window, CFont& font);

template <class Control>
void SkinControl(Control& control, CWnd* parent, int id, LPCWSTR component, COLORREF colour, int inset = 37)
{
    SkinComponentConf conf;
    TheSkinContext().GetComponentSkinConf(0, 2, component, &conf);
    control.ApplySkinConf(conf, colour);
    control.SubclassDlgItem(id, parent);
    control.SetHaveText(TRUE, inset);
}

// A static with black (or the given) text on white.
void SkinText(CColorStatic& text, CWnd* parent, int id, COLORREF colour = RGB(0, 0, 0), bool bold = false);
void SkinCombo(CSkinComboBox& combo, CWnd* parent, int id, COLORREF frame);
