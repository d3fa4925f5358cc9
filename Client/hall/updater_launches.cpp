/*
 * Decides when a hidden updater may run and what follows from its answer. A request marks its kind
 * as waiting (1) and returns it for launch if the other kinds are idle; the caller must then
 * report through OnLaunched, which moves the state to 2 or back to 0. An answer sets the state to
 * 0 and names the next waiting kind. The free functions handle the count of due update notes, the
 * recovery of interrupted installs and the restart flag.
 */
#include "updater_launches.h"

#include "download.h"
#include "format_text.h"
#include "install_transaction.h"
#include "paths.h"
#include "profile.h"

#include <atomic>
#include <cstdint>

// A stage run for window handle 500 gives "HIDE type=1 hwnd=500 message=1725".
CString HiddenUpdaterParameters(UpdaterKind kind, int builderId, HWND window)
{
    CString text = u"HIDE";
    UINT message = kClientAnswerMessage;
    if (kind == UpdaterKind::Client) {
        text += CString(FormatText(u" BuilderId=%d", builderId));
    } else {
        text += kind == UpdaterKind::Stage ? u" type=1" : u" type=2";
        message = kind == UpdaterKind::Stage ? kStageAnswerMessage : kGameAnswerMessage;
    }
    if (window)
        text += CString(FormatText(u" hwnd=%d", static_cast<int>(reinterpret_cast<std::intptr_t>(window))));
    text += CString(FormatText(u" message=%d", static_cast<int>(message)));
    return text;
}

UpdaterKind CUpdaterStates::OnStageRequest(int build, int installedBuild)
{
    // A request during a run is dropped before it reaches PendingStage, because OnStageAnswer
    // records that number as the build just installed.
    if (build == installedBuild || StageState == 2)
        return UpdaterKind::None;
    PendingStage = build;
    // A waiting request takes the newer number without a second launch: if 7 waits and 9 arrives,
    // the one run stands for 9.
    if (StageState == 1)
        return UpdaterKind::None;
    StageState = 1;
    return ClientState == 0 && GameState == 0 ? UpdaterKind::Stage : UpdaterKind::None;
}

UpdaterKind CUpdaterStates::OnGameRequest(int build, int installedBuild)
{
    if (build == installedBuild || GameState == 2)
        return UpdaterKind::None;
    PendingGame = build;
    if (GameState == 1)
        return UpdaterKind::None;
    GameState = 1;
    return ClientState == 0 && StageState == 0 ? UpdaterKind::Game : UpdaterKind::None;
}

UpdaterKind CUpdaterStates::OnStageAnswer(bool installed, int* installedBuild, bool* changed)
{
    StageState = 0;
    *changed = installed;
    if (installed)
        *installedBuild = PendingStage;
    return GameState == 1 ? UpdaterKind::Game : UpdaterKind::None;
}

UpdaterKind CUpdaterStates::OnGameAnswer(bool installed, int* installedBuild, bool* changed)
{
    GameState = 0;
    *changed = installed;
    if (installed)
        *installedBuild = PendingGame;
    return StageState == 1 ? UpdaterKind::Stage : UpdaterKind::None;
}

UpdaterKind CUpdaterStates::OnClientAnswer(bool replaced)
{
    ClientState = 0;
    if (replaced)
        return UpdaterKind::None;
    // The stage goes first when both wait; OnStageAnswer then releases the game.
    if (StageState == 1)
        return UpdaterKind::Stage;
    if (StageState == 0 && GameState == 1)
        return UpdaterKind::Game;
    return UpdaterKind::None;
}

void CUpdaterStates::OnLaunched(UpdaterKind kind, bool started)
{
    int* state = kind == UpdaterKind::Client  ? &ClientState
                 : kind == UpdaterKind::Stage ? &StageState
                 : kind == UpdaterKind::Game  ? &GameState
                                              : nullptr;
    if (state)
        *state = started ? 2 : 0;
}

namespace {

constexpr const char16_t* kUpdateContentsKey = u"ShowUpdateContents";
// Nothing sets this back to false; it is atomic so that setting and reading may happen on
// different threads.
std::atomic<bool> g_restartAfterExit{false};

} // namespace

int UpdateContentsDue()
{
    return static_cast<int>(GetPrivateProfileIntW(u"UpdateSrv", kUpdateContentsKey, 0, GetAppPath() + u"Update.ini"));
}

void ClearUpdateContents()
{
    // A null value deletes the key, so the next UpdateContentsDue gets its default of 0.
    WritePrivateProfileStringW(u"UpdateSrv", kUpdateContentsKey, nullptr, GetAppPath() + u"Update.ini");
}

void RecoverCutInstalls()
{
    for (int type = 0; type <= 2; ++type) {
        // The programs' install works in the installed folder itself, as the
        // updater does, and only where no package manager keeps it (the
        // updater installs nothing there).
        const bool programs = type == 0;
        if (programs && !ProgramsUpdatableInPlace())
            continue;
        // Set before the folders are asked for and put back to false after the recovery, so the
        // setting for the programs does not carry over into later writes.
        SetWritesReachInstalledFolder(programs);
        CDownload folders;
        folders.SetType(type);
        RecoverCutInstall(folders.StagingFolder(), folders.TargetFolder());
        SetWritesReachInstalledFolder(false);
    }
}

void RestartAfterExit() { g_restartAfterExit = true; }

bool IsRestartAfterExitDue() { return g_restartAfterExit; }
