// The animations a room window plays over itself: Flash shows queued and
// played one at a time, cars shown at once beside them, and the gift-show
// strips that slide across one after the other. The window starts them and
// keeps their timers; this keeps what is waiting and what is on screen.
#pragma once

#include "gift_show_text.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

class CFlashHostWnd;
class CGiftShowWnd;

class CRoomShows {
public:
    CRoomShows();
    ~CRoomShows();

    struct Flash {
        std::unique_ptr<CFlashHostWnd> host; // marked started once shown
        int lifetimeMs;
    };
    struct Car {
        std::unique_ptr<CFlashHostWnd> host;
        int remainingMs;
    };

    // The queued shows, the one on screen first.
    std::deque<Flash>& Flashes() { return m_flashes; }
    size_t FlashCount() const { return m_flashes.size(); }
    const CFlashHostWnd* FlashAt(size_t i) const { return m_flashes[i].host.get(); }
    // The started shows close; every show goes.
    void CloseFlashes();

    void AddCar(std::unique_ptr<CFlashHostWnd> host, int lifetimeMs);
    size_t CarCount() const { return m_cars.size(); }
    const CFlashHostWnd* CarAt(size_t i) const { return m_cars[i].host.get(); }
    // The cars age by elapsedMs; those whose time is up close. False once none is left.
    bool AgeCars(int elapsedMs);
    void CloseCars();

    // The strips waiting to slide, the sliding one first.
    std::deque<std::unique_ptr<CGiftShowWnd>>& Strips() { return m_strips; }
    size_t StripCount() const { return m_strips.size(); }
    CGiftShowWnd* StripAt(size_t i) const { return m_strips[i].get(); }
    StripMotion& Motion() { return m_motion; }
    const StripMotion& Motion() const { return m_motion; }
    void ClearStrips();

private:
    std::deque<Flash> m_flashes;
    std::vector<Car> m_cars;
    std::deque<std::unique_ptr<CGiftShowWnd>> m_strips;
    StripMotion m_motion;
};
