// The star-grab gifts: the host's selection and the record that sets it,
// the dialogs' sizes and cells, and the audience's one-click gift to the
// host.
#pragma once

#include "special_gift_room.h"

#include <list>
#include <vector>

constexpr int kStarGrabMaxProps = 5;

struct StarGrabState {
    LONG hostId = 0;
    LONG roomId = 0;
    std::vector<LONG> selection;
    std::vector<LONG> confirmed; // the server's last accepted selection
};

// host, room, count, then the ids: 12 + 4n bytes, little-endian.
std::vector<BYTE> SetStageRecord(const StarGrabState& state);
// Cancel: the last confirmed selection is in force again.
void RestoreStarGrabSelection(StarGrabState& state);

// Rows of the host's list (six props a row, at least one) and the dialog's height.
int SetStageRows(int propCount);
int SetStageHeight(int rows);
// Where a dialog of the given size sits in its anchor (halves toward minus infinity).
POINT StarStagePlacement(const RECT& anchor, int width, int height);
// The audience's gift cells: index under the point, or -1.
int StarCellAt(POINT point, int rows, int cells);
CString StarCellTip(const CString& name, LONG price, LONG oldPrice, bool lucky);

// A gift cell was clicked. Returns true when the count box goes back to "1".
bool SendStarGift(ISpecialGiftRoom& room, const SpecialGiftViewer& viewer, const StarGrabState& state, LONG propId,
                  const CString& countText);
