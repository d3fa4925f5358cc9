// The game-screen room's popup host video: its three view modes, the restart
// of the video 100 ms after a change, and the tops of the strip and columns
// in and out of full screen.
#pragma once

#include "cstring.h"
#include "wintypes.h"

// Width x height of the popup in each mode; mode 3 and up keep the size.
SIZE GameScreenPopupSize(int mode, bool& known);
// The engine configuration of a mode under the program folder; null for mode 2.
const char16_t* GameScreenViewModeConfig(int mode);

// What the view model acts on: the popup game video window and the timer.
class IGameScreenPopup {
public:
    virtual ~IGameScreenPopup() = default;
    virtual bool HasWindow() const = 0;
    virtual LONG UserId() const = 0;
    virtual CString UserName() const = 0;
    // mode 0 stops the video, 1 shows the viewer, 2 another user.
    virtual void SetPendingUser(LONG userId, const CString& name, int mode) = 0;
    virtual void SetAudioEnabled(bool on) = 0;
    // Moves the popup, keeping its top-left, to the mode's size.
    virtual void PlaceAtOwnTopLeft(int mode) = 0;
    // Loads the mode's configuration, when the room has an engine object.
    virtual void ApplyViewModeConfig(int mode) = 0;
    virtual bool IsViewer(LONG userId) const = 0;
    virtual void StartRestartTimer() = 0; // timer 1007, 100 ms
    virtual void KillRestartTimer() = 0;
};

class CGameScreenViewMode {
public:
    explicit CGameScreenViewMode(IGameScreenPopup& popup) : m_popup(popup) {}
    int Mode() const { return m_mode; }
    void SetViewMode(int mode);
    // Timer 1007: the user taken off is shown again.
    void OnRestartTimer();
    // The popup's enlarge (0 -> 1, 2 -> 0) and shrink (1 -> 0, 0 -> 2) commands.
    static int Enlarged(int mode) { return mode == 0 ? 1 : mode == 2 ? 0 : mode; }
    static int Shrunk(int mode) { return mode == 1 ? 0 : mode == 0 ? 2 : mode; }

private:
    IGameScreenPopup& m_popup;
    int m_mode = 0;
    LONG m_pendingId = 0;
    CString m_pendingName;
};

struct GameScreenTops {
    int headerHeight; // the room header: zero in full screen
    int stripBottom;  // the header and tab strip; game pages start here
    int columnTop;    // the three columns, the banner and the popup
};
// Relative to the client top. The left column keeps this top after a fold of
// the mic queue, as the full layout puts it.
GameScreenTops GameScreenTopsFor(bool fullScreen);

// The full-screen toggle: 1 turns it on and maximises the window; any other
// value turns it off and leaves the window's size alone.
class CGameScreenFullScreen {
public:
    // True when the window is to be maximised.
    bool Set(int on)
    {
        m_on = on == 1;
        return m_on;
    }
    bool IsOn() const { return m_on; }
    GameScreenTops Tops() const { return GameScreenTopsFor(m_on); }

private:
    bool m_on = false;
};

// Fans-mic popups: 67 below the client top, mic 1 at content left + 229,
// mic 2 at content right - 475.
POINT GameScreenFansPopupPos(const RECT& client, const RECT& content, int mic);
