/*
 * Hands text replies, a program address and record lists on to the main window, reading its handle
 * afresh in each call. Texts go out as heap copies by PostMessageW, since the window reads them
 * later. The rest goes by SendMessageW, which returns after the window has handled it, so the
 * caller's buffers can be passed without a copy.
 */
#include "carrow_sink.h"

#include "hall_messages.h"
#include "textconv.h"
#include "winuser.h"

#include <string>

namespace {

// The window owns the copy only once the post has succeeded; with no window or a failed post it is
// freed here.
void PostTextCopy(HWND main, UINT message, WPARAM wParam, const BYTE* body)
{
    auto* text = new CString(Utf8ToWide(reinterpret_cast<const char*>(body)));
    if (!main || !::PostMessageW(main, message, wParam, reinterpret_cast<LPARAM>(text)))
        delete text;
}

} // namespace

void CCarrowSink::OnTextReply(LONG result, LONG word5, const BYTE* body)
{
    if (result != 0 && body)
        PostTextCopy(m_mainWindow.load(), WM_HALL_TEXT_NOTICE, static_cast<WPARAM>(word5), body);
}

void CCarrowSink::OnTextReply2(LONG result, const BYTE* body)
{
    if (result != 0 && body)
        PostTextCopy(m_mainWindow.load(), WM_HALL_TEXT_NOTICE2, 0, body);
}

void CCarrowSink::OnProgramUrl(LONG programId, LONG t, const char* data, LONG length)
{
    HWND main = m_mainWindow.load();
    if (!main || !data || length < 0)
        return;
    // The copy adds the closing zero that c_str() needs; a length of 0 gives an empty text.
    const std::string text(data, static_cast<size_t>(length));
    // The record points into text, so both must live until SendMessageW returns. wParam is 0 when
    // t is 1, and 1 for other values.
    ProgramUrlRecord record{programId, t, text.c_str(), length};
    ::SendMessageW(main, WM_PROGRAM_URL, t != 1, reinterpret_cast<LPARAM>(&record));
}

void CCarrowSink::OnAccountStream(LONG count, const AccountStreamItem* items)
{
    // A negative count would become a huge WPARAM in the cast; a count of 0 still goes out, so the
    // window learns of an empty list.
    if (HWND main = m_mainWindow.load(); main && items && count >= 0)
        ::SendMessageW(main, WM_PROP_ID_LIST, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(items));
}

void CCarrowSink::OnEventRecords(LONG count, const BYTE* records)
{
    if (HWND main = m_mainWindow.load())
        ::SendMessageW(main, WM_EVENT_USER_LIST, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(records));
}

void CCarrowSink::OnPackages(LONG count, const PackageRecord* packages)
{
    if (HWND main = m_mainWindow.load())
        ::SendMessageW(main, WM_PACKAGE_LIST, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(packages));
}

void CCarrowSink::OnActivities(const ActivityRecord* activity)
{
    if (HWND main = m_mainWindow.load())
        ::SendMessageW(main, WM_ACTIVITY_INFO, 0, reinterpret_cast<LPARAM>(activity));
}
