/*
 * Starts a WAV asynchronously; a missing file gives no default beep.
 */
#include "chat_sound_player.h"

#include "mmsystem.h"

void CChatSoundPlayer::PlayAsync(const CString& path) { sndPlaySound(path, SND_ASYNC | SND_NODEFAULT); }
