// The room's one horn dialog (made on the first show, in the new look when
// the new-style flag is set, shown again later with its settings), the
// server's answer to the viewer's horn and the room's horn notices, the horn
// props sent from the package, and the siege results the horn bar shows.
#pragma once

#include "cstring.h"

#include <cstddef>

class CDialogHorn;
class CPlayerDlg;

class CRoomHorns {
public:
    explicit CRoomHorns(CPlayerDlg& room) : m_room(room) {}
    ~CRoomHorns() { DestroyDialog(); }
    CRoomHorns(const CRoomHorns&) = delete;
    CRoomHorns& operator=(const CRoomHorns&) = delete;

    int ShowDialog(int hornMode, int packageMode);
    // The dialog with a relayed text in its box.
    void ShowDialogText(const CString& text);
    void SetNewDialog(int on) { m_newDialog = on; }
    CDialogHorn* Dialog() const { return m_dialog; }
    void DestroyDialog();

    // The answer to the viewer's horn (room notice 22), and a horn of the
    // room's (notice 23): a gift-show line or a horn bar line.
    void OnHornResult(const BYTE* payload, size_t size);
    void OnHornNotice(const BYTE* payload, size_t size);

    // Horn props from the package, as JSON (room requests 27 and 26); 0
    // outside a room.
    int SendPackageHornRequest(LONG roomId, const char* json, LONG length);
    int SendPackageFlyScreenRequest(LONG roomId, const char* json, LONG length);

    // The siege game's result record (its text area) with the quiet value.
    void OnSiegeResult(const BYTE* data, size_t size, LPARAM value);

private:
    CPlayerDlg& m_room;
    CDialogHorn* m_dialog = nullptr;
    int m_newDialog = 0;
};
