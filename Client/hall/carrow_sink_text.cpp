/*
 * Turns a text reply into a heap CString for the main window and takes it back for deletion when
 * no window can receive it.
 */
#include "carrow_sink.h"

#include "hall_messages.h"
#include "textconv.h"
#include "winuser.h"


void CCarrowSink::OnTextReply(LONG result, LONG word5, const BYTE* body)
{
    if (result == 0 || !body)
        return;
    auto* text = new CString(Utf8ToWide(reinterpret_cast<const char*>(body)));
    HWND main = m_mainWindow.load();
    if (!main || !::PostMessageW(main, WM_HALL_TEXT_NOTICE, static_cast<WPARAM>(word5), reinterpret_cast<LPARAM>(text)))
        delete text;
}
