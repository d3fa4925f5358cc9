/*
 * Holds three independent lists of room animations and closes what they own when it is dropped.
 * Cars count down in AgeCars, whose result tells the caller whether another tick is needed.
 */
#include "room_shows.h"

#include "flash_host_wnd.h"
#include "gift_show_wnd.h"

CRoomShows::CRoomShows() = default;
CRoomShows::~CRoomShows() = default;

void CRoomShows::CloseFlashes()
{
    for (Flash& show : m_flashes)
        if (show.host && show.host->IsStarted())
            show.host->Close();
    m_flashes.clear();
}

void CRoomShows::AddCar(std::unique_ptr<CFlashHostWnd> host, int lifetimeMs)
{
    m_cars.push_back({std::move(host), lifetimeMs});
}

bool CRoomShows::AgeCars(int elapsedMs)
{
    for (auto it = m_cars.begin(); it != m_cars.end();) {
        it->remainingMs -= elapsedMs;
        // Zero already counts as expired: a car added with 3000 goes on the third tick of 1000.
        if (it->remainingMs > 0) {
            ++it;
            continue;
        }
        if (it->host)
            it->host->Close();
        it = m_cars.erase(it);
    }
    return !m_cars.empty();
}

void CRoomShows::CloseCars()
{
    for (Car& car : m_cars)
        if (car.host)
            car.host->Close();
    m_cars.clear();
}

void CRoomShows::ClearStrips()
{
    m_strips.clear();
    // The motion belongs to the front strip, so it is reset along with the list.
    m_motion = {};
}
