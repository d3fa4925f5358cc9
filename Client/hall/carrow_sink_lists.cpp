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
