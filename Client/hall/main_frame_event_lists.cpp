// The hall's event, package and activity lists reach the main window as
// Carrow's stream messages and the downloaders' done messages.
#include "main_frame_dlg.h"

#include "global_data.h"
#include "hall_event_lists.h"
#include "player_dlg.h"
#include "stage_bar.h"

LRESULT CMainFrameDlg::OnEventUserList(WPARAM count, LPARAM records)
{
    // An empty list keeps the events already held, but the steps below still run for them.
    if (count != 0)
        m_listDownloads.KeepEvents(count, records);
    // The first event list to arrive while Carrow exists opens the package stream and asks for the
    // activities; later lists skip this. The flag is set before the calls, so a second list cannot
    // send them again. Without Carrow it stays 0 and the next list tries again.
    if (m_pCarrow && !m_bStreamsOpened) {
        m_bStreamsOpened = 1;
        m_pCarrow->OpenPackageStream(0);
        m_pCarrow->QueryActivities();
    }
    m_listDownloads.FetchEventPictures();
    return 0;
}

// The props the account owns: the open room's package page shows them.
LRESULT CMainFrameDlg::OnPropIdList(WPARAM count, LPARAM records)
{
    const auto* items = reinterpret_cast<const AccountStreamItem*>(records);
    std::vector<std::pair<LONG, LONG>> pairs;
    // Null records leave the pairs empty, and PropIds is still replaced by what KeptPropIds makes
    // of them.
    for (WPARAM i = 0; items && i < count; ++i)
        pairs.push_back({items[i].id, items[i].num});
    g_GlobalData.PropIds = KeptPropIds(pairs);
    // PropIds is already replaced here, so the reload comes after the new list is in place.
    // Without a room window or its gift bar only the stored list changes.
    if (GetRoomWindow() && GetRoomWindow()->GetSafeHwnd())
        if (CWndStageBar* bar = GetRoomWindow()->GetGiftBar(); bar && bar->GetSafeHwnd())
            bar->ReloadPackagePage();
    return 0;
}

LRESULT CMainFrameDlg::OnEventPicturesDone(WPARAM, LPARAM)
{
    m_listDownloads.EventPicturesDone();
    return 0;
}

LRESULT CMainFrameDlg::OnEventPicturesFailed(WPARAM, LPARAM)
{
    m_listDownloads.EventPicturesFailed();
    return 0;
}

LRESULT CMainFrameDlg::OnPackageList(WPARAM count, LPARAM records)
{
    m_listDownloads.ReceivePackages(count, records);
    return 0;
}

LRESULT CMainFrameDlg::OnPackagePicturesDone(WPARAM, LPARAM)
{
    m_listDownloads.PackagePicturesDone();
    return 0;
}

LRESULT CMainFrameDlg::OnPackagePicturesFailed(WPARAM, LPARAM)
{
    m_listDownloads.PackagePicturesFailed();
    return 0;
}

LRESULT CMainFrameDlg::OnActivityInfo(WPARAM, LPARAM record)
{
    m_listDownloads.ReceiveActivity(record);
    return 0;
}

LRESULT CMainFrameDlg::OnActivityDone(WPARAM, LPARAM)
{
    m_listDownloads.ActivityDone();
    return 0;
}

LRESULT CMainFrameDlg::OnActivityFailed(WPARAM, LPARAM)
{
    m_listDownloads.ActivityFailed();
    return 0;
}
