// The font and colour dialogs over QFontDialog and QColorDialog.
#include "common_dialogs.h"

#include "gdi_internal.h"
#include "window_host.h"
#include "window_registry.h"

#include <QColorDialog>
#include <QFontDialog>

namespace {

// Shows modal font and colour dialogs and writes the user's answer into the caller's structure.
// ChooseFontW and ChooseColorW refuse null, prepare the window layer, then hand over to the
// installed runner or, when that is empty, to the Qt dialog. If the user cancels a Qt dialog, the
// structure keeps its old contents.
FontDialogRunner g_fontRunner;
ColorDialogRunner g_colorRunner;

QWidget* OwnerWidget(HWND owner)
{
    WindowHost* host = owner ? HostOf(owner) : nullptr;
    return host ? host->TopWidget() : nullptr;
}

// getColor reports a cancel with an invalid QColor; colour then keeps its value.
bool AskColour(HWND owner, COLORREF& colour)
{
    const QColor chosen = QColorDialog::getColor(gdi::ToQColor(colour), OwnerWidget(owner));
    if (!chosen.isValid())
        return false;
    colour = RGB(chosen.red(), chosen.green(), chosen.blue());
    return true;
}

BOOL RunToolkitFontDialog(CHOOSEFONTW& choice)
{
    LOGFONTW preset = choice.lpLogFont ? *choice.lpLogFont : gdi::DefaultGuiLogFont();
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, gdi::FontFromLogFont(preset), OwnerWidget(choice.hwndOwner));
    if (!ok)
        return FALSE;
    // Works on a copy, because cancelling the colour dialog also drops the font just chosen.
    COLORREF colour = choice.rgbColors;
    if ((choice.Flags & CF_EFFECTS) && !AskColour(choice.hwndOwner, colour))
        return FALSE;
    const LOGFONTW chosen = gdi::LogFontFromFont(font, preset);
    if (choice.lpLogFont)
        *choice.lpLogFont = chosen;
    choice.rgbColors = colour;
    // Turns a height in pixels at 96 dpi into tenths of a point, whatever its sign: -16 gives 16 *
    // 720 / 96 = 120, which is 12 points.
    choice.iPointSize = (chosen.lfHeight < 0 ? -chosen.lfHeight : chosen.lfHeight) * 72 * 10 / 96;
    return TRUE;
}

} // namespace

BOOL ChooseFontW(CHOOSEFONTW* choice)
{
    if (!choice)
        return FALSE;
    EnsureWindowLayer();
    if (g_fontRunner)
        return g_fontRunner(*choice);
    return RunToolkitFontDialog(*choice);
}

BOOL ChooseColorW(CHOOSECOLORW* choice)
{
    if (!choice)
        return FALSE;
    EnsureWindowLayer();
    if (g_colorRunner)
        return g_colorRunner(*choice);
    COLORREF colour = choice->rgbResult;
    if (!AskColour(choice->hwndOwner, colour))
        return FALSE;
    choice->rgbResult = colour;
    return TRUE;
}

void SetFontDialogRunner(FontDialogRunner runner) { g_fontRunner = std::move(runner); }
void SetColorDialogRunner(ColorDialogRunner runner) { g_colorRunner = std::move(runner); }
