/*
 * Both entry points run one routine that gives the combo the current skin colours and differ only
 * in the list's background.
 */
#include "combo_skin_colors.h"

#include "skin_combo_box.h"
#include "skin_manager.h"

namespace {

void Apply(CSkinComboBox& combo, COLORREF listBack)
{
    const CSkinManager& skin = g_SkinManager;
    combo.m_bSkinColors = 1;
    combo.SetFrameColors(skin.ListBackColor, skin.FrameBackColor);
    combo.SetBackgroundColor(listBack);
    combo.m_crText = skin.EditTextColor;
    combo.m_crListText = skin.EditTextColor;
    // Before the window exists there is nothing to repaint.
    if (combo.m_hWnd)
        combo.Invalidate(FALSE);
}

} // namespace

void SetComboSkinColors(CSkinComboBox& combo) { Apply(combo, g_SkinManager.FrameBackColor); }

void SetComboSkinColorsWhite(CSkinComboBox& combo) { Apply(combo, 0xFFFFFF); }
