/*
 * Holds the one viewer state that the room windows share.
 */
#include "room_viewer_state.h"

RoomViewerState& g_RoomViewer()
{
    static RoomViewerState state;
    return state;
}
