// A video window of the engine: the own camera's or one watched user's,
// created as a child of the engine's owner and usually moved into a bar.
// Its picture is the child with id 8. What happens to the video reaches the
// window's parent of the moment: the engine posts the window its messages
// (from any thread) and the window passes them up; a click on the picture
// says the user was chosen, a double click saves the picture.
#pragma once

#include "cwnd.h"
#include "frame_slot.h"
#include "sorvane_chat.h"
#include "video_picture.h"

#include <functional>

class CSorvaneVideoWnd : public CWnd {
public:
    // Keeps a snapshot's path for as long as its message may be read and
    // gives the text to post.
    using KeepPath = std::function<LPCWSTR(const CString& path)>;
    CSorvaneVideoWnd(uint32_t user, const CString& name, KeepPath keepPath);
    BOOL Create(CWnd* owner, const RECT& rect);

    uint32_t User() const { return m_user; }
    CFrameSlot& Slot() { return m_slot; }
    CVideoPicture& Picture() { return m_picture; }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg LRESULT OnVideoClosed(WPARAM wParam, LPARAM lParam) { return PassUp(WM_AV_VIDEO_CLOSED, wParam, lParam); }
    afx_msg LRESULT OnReport(WPARAM wParam, LPARAM lParam) { return PassUp(WM_AV_REPORT, wParam, lParam); }
    afx_msg LRESULT OnAudioState(WPARAM wParam, LPARAM lParam) { return PassUp(WM_AV_AUDIO_STATE, wParam, lParam); }
    afx_msg LRESULT OnMicrophoneState(WPARAM wParam, LPARAM lParam) { return PassUp(WM_AV_EVENT_8003, wParam, lParam); }
    DECLARE_MESSAGE_MAP()

private:
    LRESULT PassUp(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPictureClicked();
    void SaveSnapshot();

    uint32_t m_user;
    CString m_name;
    KeepPath m_keepPath;
    CFrameSlot m_slot;
    CVideoPicture m_picture;
};
