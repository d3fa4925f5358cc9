/*
 * Checks a sound request on the calling thread, then hands the path to a player module on the UI
 * thread. Calls from other threads are posted there, so the player state is touched by one thread
 * and needs no lock.
 */
#include "mmsystem.h"

#include "cstring.h"
#include "cwinapp.h"
#include "module_entry.h"
#include "paths.h"
#include "sound_player.h"
#include "winuser.h"

#include <QCoreApplication>

#include <fstream>
#include <string>

namespace {

bool IsWaveFile(const std::string& path)
{
    char head[12] = {};
    std::ifstream in(path, std::ios::binary);
    // Bytes 0 to 3 and 8 to 11 are compared; the four between are skipped. A file shorter than 12
    // bytes fails the read.
    return in.read(head, sizeof head) && std::string(head, 4) == "RIFF" && std::string(head + 8, 4) == "WAVE";
}

const SoundPlayer* LoadPlayer()
{
    using Entry = const SoundPlayer* (*)();
    auto entry = reinterpret_cast<Entry>(LoadModuleEntry("libplatform_sound_player.so", "OstrelSoundPlayer", "the sound player"));
    return entry ? entry() : nullptr;
}

// UI thread only: loaded with the first sound.
bool g_loaded = false;
const SoundPlayer* g_player = nullptr;

void PlayOnUiThread(const std::string& path)
{
    if (!g_loaded) {
        // Set before loading, so a failed load is not tried again with each sound.
        g_loaded = true;
        g_player = LoadPlayer();
    }
    if (g_player)
        g_player->play(path);
}

void StopOnUiThread()
{
    // Before the first sound nothing plays.
    if (g_player)
        g_player->stop();
}

} // namespace

BOOL sndPlaySoundW(LPCWSTR sound, UINT flags)
{
    if (!QCoreApplication::instance())
        return FALSE;
    if (!sound) {
        // No sound: the one playing stops.
        if (IsUiThread())
            StopOnUiThread();
        else
            PostUiTask([] { StopOnUiThread(); });
        return TRUE;
    }
    if (!(flags & SND_ASYNC))
        return FALSE;
    const std::string path = NativePath(CString(sound));
    if (!FileExists(CString(sound)) || !IsWaveFile(path))
        return FALSE;
    if (IsUiThread()) {
        PlayOnUiThread(path);
        return TRUE;
    }
    // The path is captured by value because the task can run after this call returns.
    return PostUiTask([path] { PlayOnUiThread(path); });
}
