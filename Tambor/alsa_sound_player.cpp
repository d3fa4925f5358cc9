/*
 * Plays one WAV sound in a loop until told to stop. PlayLooped ends the sound before it, reads and
 * parses the file on the caller's thread, then starts a thread that owns the samples. That thread
 * and Stop share only the atomic flag.
 */
#include "alsa_sound_player.h"

#include "paths.h"
#include "wav_file.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace {

void PlayUntilStopped(const std::string& device, const WavSound& sound, const std::atomic<bool>& stop)
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return;
    const snd_pcm_format_t format = sound.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // 100 ms of buffering: stopping is heard at once.
    if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(sound.channels),
                           static_cast<unsigned>(sound.rate), 1, 100000) < 0) {
        snd_pcm_close(pcm);
        return;
    }
    // A frame is one sample for every channel: 16-bit stereo gives 2 * 2 = 4 bytes.
    const size_t frameBytes = static_cast<size_t>(sound.channels) * (sound.bits / 8);
    const size_t frames = sound.samples.size() / frameBytes;
    // Written in 20 ms pieces, so a stop waits at most one piece.
    const size_t piece = std::max<size_t>(1, static_cast<size_t>(sound.rate) / 50);
    size_t at = 0;
    while (!stop) {
        // The last piece is cut at the sound's end. With 1000 frames in pieces of 160, the seventh
        // has 40, and the position then wraps to 0.
        const size_t count = std::min(piece, frames - at);
        snd_pcm_sframes_t written = snd_pcm_writei(pcm, sound.samples.data() + at * frameBytes, count);
        if (written < 0) {
            // After a recovered underrun the same piece is tried again; an error that can't be
            // recovered ends the playing.
            if (snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0)
                break;
            continue;
        }
        at = (at + static_cast<size_t>(written)) % frames;
    }
    // Drops what is still buffered instead of playing it out.
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
}

} // namespace

void CAlsaSoundPlayer::PlayLooped(const CString& path)
{
    Stop();
    std::string bytes;
    if (!ReadFileBytes(NativePath(path), bytes))
        return;
    std::optional<WavSound> sound = ParseWav(bytes);
    if (!sound)
        return;
    std::lock_guard lock(m_mutex);
    m_stop = false;
    m_thread = std::thread([this, sound = std::move(*sound)] { PlayUntilStopped(m_device, sound, m_stop); });
}

void CAlsaSoundPlayer::Stop()
{
    std::lock_guard lock(m_mutex);
    m_stop = true;
    // The playing thread never takes m_mutex, so joining it with the lock held can't deadlock.
    if (m_thread.joinable())
        m_thread.join();
}

ISoundPlayer& GetSystemSoundPlayer()
{
    static CAlsaSoundPlayer player;
    return player;
}
