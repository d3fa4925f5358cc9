/*
 * Records 8-bit stereo and hands it to a callback in full buffers of kWaveInBufferBytes. The calls
 * go Open, Start, Close: Open sets the device up, Start runs it and the reading thread, and Close
 * raises a flag and wakes the thread. The thread sleeps in poll on both the wake-up and the
 * device, then reads until the device is empty. The device closes when the last holder of the
 * shared Recording lets go.
 */
#include "alsa_wave_in.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

constexpr unsigned kRate = 8000;
constexpr unsigned kChannels = 2;
// A sample is one byte, so a frame is kChannels bytes and one period fills the callback's buffer
// exactly.
constexpr snd_pcm_uframes_t kPeriodFrames = kWaveInBufferBytes / kChannels;
// How long a close waits for the thread before leaving it to finish alone.
constexpr auto kCloseWait = std::chrono::seconds(2);

bool SetFormat(snd_pcm_t* pcm)
{
    snd_pcm_hw_params_t* params = nullptr;
    snd_pcm_hw_params_alloca(&params);
    unsigned rate = kRate;
    snd_pcm_uframes_t period = kPeriodFrames;
    snd_pcm_uframes_t buffer = kPeriodFrames * 4;
    // The first step that fails ends the chain. The "near" calls take the closest value the device
    // offers; a different period does no harm, because Run counts bytes and not periods.
    return snd_pcm_hw_params_any(pcm, params) >= 0 &&
           snd_pcm_hw_params_set_access(pcm, params, SND_PCM_ACCESS_RW_INTERLEAVED) == 0 &&
           snd_pcm_hw_params_set_format(pcm, params, SND_PCM_FORMAT_U8) == 0 &&
           snd_pcm_hw_params_set_channels(pcm, params, kChannels) == 0 &&
           snd_pcm_hw_params_set_rate_near(pcm, params, &rate, nullptr) == 0 &&
           snd_pcm_hw_params_set_period_size_near(pcm, params, &period, nullptr) == 0 &&
           snd_pcm_hw_params_set_buffer_size_near(pcm, params, &buffer) == 0 &&
           snd_pcm_hw_params(pcm, params) == 0 && snd_pcm_prepare(pcm) == 0;
}

} // namespace

// Shared by the caller and the recording thread, so that a thread left to
// finish alone still has its device.
struct CAlsaWaveIn::Recording {
    snd_pcm_t* pcm = nullptr;
    int wake = -1;
    WaveInProc proc = nullptr;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    ~Recording()
    {
        // The checks allow for an Open that failed halfway, with only some of the handles made.
        if (pcm)
            snd_pcm_close(pcm);
        if (wake >= 0)
            close(wake);
    }
};

bool CAlsaWaveIn::Open(WaveInProc proc)
{
    if (m_recording)
        return false;
    auto recording = std::make_shared<Recording>();
    recording->proc = proc;
    // Non-blocking mode lets a read return -EAGAIN when nothing is left, which is what ends the
    // inner loop of Run.
    if (snd_pcm_open(&recording->pcm, "default", SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) != 0) {
        recording->pcm = nullptr;
        return false;
    }
    recording->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (recording->wake < 0 || !SetFormat(recording->pcm))
        return false;
    m_recording = std::move(recording);
    return true;
}

bool CAlsaWaveIn::Start()
{
    // The stream is started before the thread, since Run polls before its first read and a capture
    // stream that isn't running delivers nothing to wake it.
    if (!m_recording || m_thread.joinable() || snd_pcm_start(m_recording->pcm) != 0)
        return false;
    m_thread = std::thread(Run, m_recording);
    return true;
}

void CAlsaWaveIn::Close()
{
    if (!m_recording)
        return;
    // Leaves m_recording empty, so a second Close returns at once and Open can be used again.
    std::shared_ptr<Recording> recording = std::move(m_recording);
    recording->stop.store(true);
    const std::uint64_t one = 1;
    // The thread's poll has no timeout, so the flag alone would go unseen while the device is
    // silent.
    [[maybe_unused]] const ssize_t written = write(recording->wake, &one, sizeof one);
    if (m_thread.joinable()) {
        std::unique_lock lock(recording->mutex);
        const bool done = recording->finished.wait_for(lock, kCloseWait, [&] { return recording->done; });
        lock.unlock();
        if (done)
            m_thread.join();
        else
            m_thread.detach();
    }
}

void CAlsaWaveIn::Run(std::shared_ptr<Recording> recording)
{
    snd_pcm_t* pcm = recording->pcm;
    const int count = snd_pcm_poll_descriptors_count(pcm);
    // Slot 0 is the wake-up and the device's descriptors follow it.
    std::vector<pollfd> fds(static_cast<size_t>(count > 0 ? count : 0) + 1);
    fds[0] = {recording->wake, POLLIN, 0};
    if (count > 0)
        snd_pcm_poll_descriptors(pcm, fds.data() + 1, static_cast<unsigned>(count));
    std::vector<BYTE> buffer(kWaveInBufferBytes);
    size_t filled = 0;
    bool lost = count <= 0;
    while (!lost && !recording->stop.load()) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents != 0)
            break;
        unsigned short events = 0;
        // The raw poll results of ALSA descriptors may not mean what they seem, so the library
        // translates them.
        if (snd_pcm_poll_descriptors_revents(pcm, fds.data() + 1, static_cast<unsigned>(count), &events) < 0)
            break;
        // Errors are let through as well: the read below then returns the error code, which
        // decides between restart and end.
        if (!(events & (POLLIN | POLLERR)))
            continue;
        for (;;) {
            const snd_pcm_sframes_t frames =
                snd_pcm_readi(pcm, buffer.data() + filled, (kWaveInBufferBytes - filled) / kChannels);
            if (frames == -EAGAIN)
                break;
            if (frames < 0) {
                // An overrun (the thread was held up) restarts the stream;
                // anything else means the device is gone.
                lost = snd_pcm_recover(pcm, static_cast<int>(frames), 1) < 0 || snd_pcm_start(pcm) < 0;
                break;
            }
            filled += static_cast<size_t>(frames) * kChannels;
            if (filled == kWaveInBufferBytes) {
                // The callback runs on this thread and the buffer is refilled once it returns, so
                // the callback must copy what it wants to keep.
                if (!recording->stop.load())
                    recording->proc(buffer.data(), filled);
                filled = 0;
            }
        }
    }
    std::lock_guard lock(recording->mutex);
    // Set on each way out of the loop, also when the device was lost, so Close needn't wait its
    // full time for a thread that has already ended.
    recording->done = true;
    recording->finished.notify_all();
}
