// The rules of the hidden updater runs: at most one at a time; a stage
// (gift catalogue) or game request that comes while another runs waits and
// starts when that one answers. The main window runs the launches this
// model asks for and reports whether they started.
#pragma once

#include "cstring.h"
#include "wintypes.h"

enum class UpdaterKind { None, Client, Stage, Game };

// The answer messages the updater sends back.
constexpr UINT kStageAnswerMessage = 1725, kGameAnswerMessage = 1726, kClientAnswerMessage = 1727;

// The parameters of a hidden run: "HIDE" then " BuilderId=%d" (client) or
// " type=1" / " type=2", then " hwnd=%d" (left out without a window) and
// " message=%d".
CString HiddenUpdaterParameters(UpdaterKind kind, int builderId, HWND window);

class CUpdaterStates {
public:
    // 0 idle, 2 a hidden client updater runs.
    int ClientState = 0;
    // 0 idle, 1 a request waits, 2 an updater runs.
    int StageState = 0;
    int GameState = 0;
    int PendingStage = 0;
    int PendingGame = 0;
    // Set after a client update: the update notes show once after login.
    // The client updates whose notes are due, as the updater counts them in
    // Update.ini; a count above it means this client was replaced.
    int ShowUpdateContents = 0;

    // What to launch now (None, Stage or Game).
    UpdaterKind OnStageRequest(int build, int installedBuild);
    UpdaterKind OnGameRequest(int build, int installedBuild);
    // The answers; *installedBuild becomes the pending number when the run
    // installed it (true returned through *changed).
    UpdaterKind OnStageAnswer(bool installed, int* installedBuild, bool* changed);
    UpdaterKind OnGameAnswer(bool installed, int* installedBuild, bool* changed);
    // replaced: the updater installed new client files, so the client gives
    // way to the new one (None: nothing more is launched here).
    UpdaterKind OnClientAnswer(bool replaced);

    // After the launch of a kind: running (state 2), or back to idle when
    // the shell could not start it, since no answer will come then.
    void OnLaunched(UpdaterKind kind, bool started);
};

// Update.ini [UpdateSrv] "ShowUpdateContents": the client updates whose
// notes are due, counted by the updater each time it replaced client files;
// read at start, cleared once the notes showed.
int UpdateContentsDue();
void ClearUpdateContents();

// Finishes or rolls back what a kill cut short of an install into the
// folders the updater updates (the program folder, "Item", "Game").
void RecoverCutInstalls();

// The client that an update replaced quits and the new one starts once the
// old one has gone (RunLanmoor, after its single-instance mutex is free).
void RestartAfterExit();
bool IsRestartAfterExitDue();
