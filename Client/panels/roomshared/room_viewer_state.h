// What the room side keeps about the viewer across room windows: how the
// current room was entered and whether a seat was taken automatically.
#pragma once

struct RoomViewerState {
    int InvisibleAtEntry = 0; // the viewer was invisible when the room was entered
    int EnteredInvisibly = 0; // the entry itself made the viewer invisible
    int HornSoundOff = 0;     // the room's horn sound is off
    int OwnMicSeatFlag = 0;   // a public seat taken by the automatic mic
    int OnMic = 0;            // the viewer holds a seat
    int OnHostScreen = 0;     // the viewer is on a big-screen room's host screen
    int AccountRefreshDue = 0; // the viewer's rank changed: the account is read again
};

RoomViewerState& g_RoomViewer();
