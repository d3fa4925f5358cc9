/*
 * Hosts the picture child at the full size of the client area and links it to whichever window is
 * the parent. Messages posted here and clicks on the picture are posted on to that parent, which
 * is looked up each time, so moving the window into another one needs no bookkeeping. A double
 * click encodes the slot's picture, writes it to a temporary file and posts the path.
 */
#include "video_window.h"

#include "bmp_file.h"
#include "sorvane_chat.h"
#include "textconv.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace {

constexpr const char16_t* kClassName = u"SorvaneVideo";

bool RegisterVideoClass()
{
    WNDCLASSW info{};
    if (GetClassInfoW(nullptr, kClassName, &info))
        return true;
    WNDCLASSW c{};
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.lpszClassName = kClassName;
    return RegisterClassW(&c) != 0;
}

// A new file of its own in the temporary folder (never one planted there).
std::string WriteSnapshotFile(const std::vector<uint8_t>& bytes)
{
    std::error_code error;
    std::string path = (std::filesystem::temp_directory_path(error) / "sorvane-snapshot-XXXXXX.bmp").string();
    if (error)
        path = "/tmp/sorvane-snapshot-XXXXXX.bmp";
    // Replaces the six X's inside the string itself, so path names the real file afterwards. The 4
    // is the length of ".bmp", which must stay at the end.
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0)
        return {};
    size_t written = 0;
    while (written < bytes.size()) {
        // One call may take only part of the bytes: if 600 of 1000 are written, the next round
        // starts at 600 with 400 left.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    ::close(fd);
    // A partly written file is removed, so a returned path stands for a complete picture.
    if (written != bytes.size()) {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

} // namespace

BEGIN_MESSAGE_MAP(CSorvaneVideoWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_AV_VIDEO_CLOSED, OnVideoClosed)
    ON_MESSAGE(WM_AV_REPORT, OnReport)
    ON_MESSAGE(WM_AV_AUDIO_STATE, OnAudioState)
    ON_MESSAGE(WM_AV_EVENT_8003, OnMicrophoneState)
END_MESSAGE_MAP()

CSorvaneVideoWnd::CSorvaneVideoWnd(uint32_t user, const CString& name, KeepPath keepPath)
    : m_user(user), m_name(name), m_keepPath(std::move(keepPath)),
      m_picture(m_slot, [this] { OnPictureClicked(); }, [this] { SaveSnapshot(); })
{
}

BOOL CSorvaneVideoWnd::Create(CWnd* owner, const RECT& rect)
{
    if (!owner || !owner->m_hWnd || !RegisterVideoClass())
        return FALSE;
    if (!CWnd::Create(kClassName, m_name, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, owner, 0))
        return FALSE;
    if (!m_picture.Create(this, kVideoSwitchChildId)) {
        // Without its picture the window is of no use, so a failed Create leaves no window behind.
        DestroyWindow();
        return FALSE;
    }
    CRect client;
    GetClientRect(&client);
    // Sizes sent while the window was being created found no picture yet, so the first fit is done
    // here.
    m_picture.MoveWindow(&client);
    return TRUE;
}

void CSorvaneVideoWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (m_picture.m_hWnd)
        m_picture.MoveWindow(0, 0, cx, cy);
}

BOOL CSorvaneVideoWnd::OnEraseBkgnd(CDC*)
{
    return TRUE; // the picture covers the window
}

// Posted again, so the parent sees them in the order the engine sent them.
LRESULT CSorvaneVideoWnd::PassUp(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(message, wParam, lParam);
    return 0;
}

void CSorvaneVideoWnd::OnPictureClicked()
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_AV_USER_ACTION, m_user, 0);
}

void CSorvaneVideoWnd::SaveSnapshot()
{
    CWnd* parent = GetParent();
    const CFrameSlot::Picture picture = m_slot.Take();
    const std::vector<uint8_t> bytes = EncodeBmp(picture.width, picture.height, picture.bgrx);
    if (!parent || !m_keepPath || bytes.empty())
        return; // nothing shown yet
    const std::string path = WriteSnapshotFile(bytes);
    if (path.empty())
        return;
    // The message carries only a pointer and is read after this function has returned, so the text
    // must live in storage that outlasts the local string.
    LPCWSTR kept = m_keepPath(CString(Utf8ToWide(path)));
    parent->PostMessage(WM_AV_SNAPSHOT, 1, reinterpret_cast<LPARAM>(kept));
}
