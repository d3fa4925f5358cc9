// What a room window plays over itself: the Flash shows of gifts, events
// and activities one at a time, the cars beside them, the star showers, the
// gift-show strips that slide across one after the other, and a gift's
// running line in the notice marquee. The room keeps the timers and calls
// in when they fire; this keeps what waits and what is on screen.
#pragma once

#include "gift_notice_record.h"
#include "room_shows.h"
#include "wintypes.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class CFlashHostWnd;
class CGiftShowWnd;
class CPlayerDlg;
class CString;
struct GiftNotice;
struct PackageResult;
struct RoomUserRecord;

class CRoomShowPlayer {
public:
    explicit CRoomShowPlayer(CPlayerDlg& room) : m_room(room) {}
    CRoomShowPlayer(const CRoomShowPlayer&) = delete;
    CRoomShowPlayer& operator=(const CRoomShowPlayer&) = delete;

    const CRoomShows& Queue() const { return m_queue; }

    // A movie queued for its time; the one shown goes and the next comes
    // (the Flash timer, and the queue's start).
    void AddFlashShow(const CString& movie, int width, int height, int lifetimeMs);
    void QueueFlashShow(std::unique_ptr<CFlashHostWnd> host, int lifetimeMs);
    void ShowNextFlash();
    void CloseFlashes();
    // A gift's own movie, else its star shower; a package prop's stars.
    void QueueGiftFlash(const GiftNotice& notice);
    void ShowPackageStars(const PackageResult& result);
    // The event movies of a user's badges, queued as Flash shows.
    void PlayEventAnimations(const RoomUserRecord& user);

    // The car movie of a user who enters, shown at once for ten seconds.
    void PlayCarAnimation(LONG carNumber);
    // A car shown for lifetimeMs; the car timer ages it and closes its host
    // when the time is up.
    void AddCarShow(int lifetimeMs);
    void AddCarShow(int lifetimeMs, std::unique_ptr<CFlashHostWnd> host);
    void AgeCars();
    void CloseCars();

    // The marquee's running line of a gift anywhere, and the strip of a
    // gift from another room.
    void AddGiftLine(const BYTE* data, size_t size, LPARAM value);
    const std::vector<BYTE>& GetLastGiftRecord() const { return m_lastGift; }
    // The gift the viewer sent last, for a layout's own gift send.
    void StoreLastGift(const BYTE* data, size_t size);
    // A gift-show strip, queued behind the one sliding; the reset drops them all.
    void QueueGiftShow(const GiftNotice& notice);
    // A strip with one text (horn kind 12).
    void AddGiftShowLine(const CString& text);
    void AnimateGiftShow();
    void ClearGiftShows();

private:
    void QueueStarShower(const CString& pictureFolder, LONG pictureNumber, LONG count, const CString& sender,
                         const CString& receiver);
    void QueueGiftStrip(const std::function<void(CGiftShowWnd&)>& prepare);
    void StartGiftShowTimer();

    CPlayerDlg& m_room;
    CRoomShows m_queue;
    std::vector<BYTE> m_lastGift;
    GiftNoticeRecord m_lastBroadcastGift{}, m_lastPlainGift{};
};
