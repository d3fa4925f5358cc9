// What the game screen's video bars ask of the room window they belong to:
// its game page or its room tab, and the floating video's size. Other room
// windows do not have it, and the bars' buttons then do nothing.
#pragma once

class IGameScreenRoom {
public:
    // 1 the game page, 0 the room tab.
    virtual void SwitchGameTab(int which) = 0;
    // 0 normal, 1 big, 2 small.
    virtual void SetViewMode(int mode) = 0;

protected:
    ~IGameScreenRoom() = default;
};
