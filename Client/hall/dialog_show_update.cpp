/*
 * Sets up the web popup base with its own page address and a longer timer.
 */
#include "dialog_show_update.h"

#include "web_popup_pages.h"

IMPLEMENT_DYNAMIC(CDialogShowUpdate, CDialogWebPopup)

const DialogResource CDialogShowUpdate::kTemplate({IDD_SHOW_UPDATE, 560, 440, WS_POPUP, u"升级更新内容", {}});

namespace {

WebPopupStyle ShowUpdateStyle()
{
    WebPopupStyle style;
    style.timerMs = 3000;
    // Completion shows the page but leaves the timer running; its firing then ends it.
    style.completeKeepsTimer = true;
    return style;
}

} // namespace

CDialogShowUpdate::CDialogShowUpdate(CWnd* parent)
    : CDialogWebPopup(kTemplate, parent, ShowUpdateStyle(), kOkCancelButtons)
{
}

CString CDialogShowUpdate::PageUrl() { return WebPopupPageFor(WebPopupKind::ShowUpdate, {}).Url(); }
