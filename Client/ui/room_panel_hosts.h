// What a panel made inside a room window finds on that window: the host of
// its kind, null when the window serves no such panel. Panels handed a host
// of their own need none of this.
#pragma once

class IAVBarRoom;
class IGoldenEggRoom;
class IMicBarRoom;
class ISpecialGiftRoomWindow;

class IRoomPanelHosts {
public:
    virtual IAVBarRoom* AVBarRoom() { return nullptr; }
    virtual IMicBarRoom* MicBarRoom() { return nullptr; }
    virtual IGoldenEggRoom* EggRoom() { return nullptr; }
    virtual ISpecialGiftRoomWindow* SpecialGiftRoom() { return nullptr; }

protected:
    ~IRoomPanelHosts() = default;
};

// The hosts a window offers, null for a window that is no room.
template <class Window>
IRoomPanelHosts* PanelHostsOf(Window* window)
{
    return window ? dynamic_cast<IRoomPanelHosts*>(window) : nullptr;
}
