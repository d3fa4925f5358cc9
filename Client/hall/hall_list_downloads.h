// The hall's event, package and activity lists as Carrow's streams hand
// them over: missing pictures are fetched by the gift subsystem's
// downloaders, whose done messages (posted to the main window) commit the
// pictures and write the files; after a failure the old files stay.
#pragma once

#include "cwnd.h"
#include "event_download_gate.h"
#include "hall_event_lists.h"
#include "resource_downloaders.h"

#include <vector>

class CHallListDownloads {
public:
    // The window the downloaders post their done messages to.
    explicit CHallListDownloads(CWnd& window);

    // The event stream's records wait for their pictures.
    void KeepEvents(WPARAM count, LPARAM records);
    // Only one running client fetches them; the others skip for this run.
    void FetchEventPictures();
    void EventPicturesDone();
    void EventPicturesFailed();
    void ReceivePackages(WPARAM count, LPARAM records);
    void PackagePicturesDone();
    void PackagePicturesFailed();
    void ReceiveActivity(LPARAM record);
    void ActivityDone();
    void ActivityFailed();

private:
    CWnd& m_window;
    std::vector<EventRecord> m_newEvents;
    CEventDownloadGate m_eventGate;
    CEventResDownloader m_eventDownloader;
    CPackageImageDownloader m_packageDownloader;
    CActivityDownloader m_activityDownloader;
};
