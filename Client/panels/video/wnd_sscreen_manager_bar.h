// The viewer's own mic and sound panel of a room window: "排麦" opens the
// mic menu (queue, public seat, private seats, leave), "私麦管理" the
// private-mic manager, "高级调节" the audio/video settings, two buttons mute
// the microphone and the speakers and two sliders set their volumes on the
// system mixer. CWndSScreenManangerBar serves the standard and top-screen
// rooms, CWndNewSScreenManangerBar the big-screen and game-screen rooms.
//
// Use: construct, Create(u"", WS_CHILD | WS_VISIBLE, rect, roomWindow,
// 0xFFFF) with the room window as parent (or SetRoom first for another
// host), then MoveWindow it where the layout puts it; the bar lays out its
// buttons on every size. The room calls ReloadSkin on a skin change and
// ResetMicButtons on mic events and its reset.
#pragma once

#include "mic_bar_room.h"
#include "mic_manager_rules.h"
#include "skin_button_ex.h"
#include "slider_ex.h"
#include "system_mixer.h"
#include "zw_static.h"

#include <functional>
#include <memory>

class CWndSScreenManangerBar : public CZWStatic {
    DECLARE_DYNAMIC(CWndSScreenManangerBar)
public:
    CWndSScreenManangerBar();
    ~CWndSScreenManangerBar() override;

    // Remembers the parent as the owning room window when it is one.
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    // The room the bar serves; not owned. Takes the place of the parent's.
    void SetRoom(IMicBarRoom* room) { m_pRoom = room; }

    virtual void ReloadSkin();
    // Clears the mic button's toggle; 3 disables, 2 enables the private-mic
    // manager button.
    void ResetMicButtons(int state);
    void EnablePrivateMicManagerButton(int enable);

    // The command handlers, also reached without their buttons.
    void OnMicMenu();
    void OnAdvancedSettings();
    void OnMicMute();
    void OnSpeakerMute();
    void OnPrivateMicManager();
    void OnTakePublicMic();
    void OnTakeVipPrivateMic();
    void OnTakeConsentPrivateMic();
    void OnCancelQueue();
    void OnLeaveMic();
    // What the rules read of the room and the viewer now.
    MicMenuContext MakeMenuContext();

    CSkinButtonEx& MicMenuButton() { return m_btnMicMenu; }
    CSliderEx& MicSlider() { return m_micSlider; }
    CSliderEx& SpeakerSlider() { return m_speakerSlider; }

    // Line types of the mixer: the recording microphone and the speakers.
    static constexpr int kMicLine = 3, kSpeakerLine = 0;

protected:
    // What the two bars do differently.
    struct Look {
        const char16_t* slider;
        const char16_t* background;
        const char16_t* thumb;
        const char16_t* advanced;
        const char16_t* privateMgr;
        const char16_t* micMute;
        const char16_t* speakerMute;
        const char16_t* micMenu;
    };
    virtual const Look& Pictures() const;
    virtual COLORREF MuteButtonColor() const;
    virtual void LayoutButtons();
    virtual void DrawFrame(CDC* dc, const CRect& client);
    virtual bool IsNewStyle() const { return false; }
    int m_nPrivateMicOpen = 0;

    void LoadPictures();
    void CreateButton(CSkinButtonEx& button, const char16_t* text, UINT id, int width, int height);
    void SendMicRequest(LONG operation, LONG seat);
    static LONG ViewerId();
    static DWORD ViewerMicFlags(const RoomUserRecord& own);
    bool ItemAllowed(UINT id);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnInitMenuPopup(CMenu* menu, UINT index, BOOL systemMenu);
    afx_msg LRESULT OnVolumeChanged(WPARAM position, LPARAM slider);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    CSkinButtonEx m_btnAdvanced, m_btnMicMute, m_btnSpeakerMute, m_btnMicMenu, m_btnPrivateMgr;
    CSliderEx m_micSlider, m_speakerSlider;
    CSystemMixer m_mixer;
    HBITMAP m_hSlider = nullptr, m_hThumb = nullptr, m_hBackground = nullptr;
    IMicBarRoom* m_pRoom = nullptr;
};

class CWndNewSScreenManangerBar : public CWndSScreenManangerBar {
    DECLARE_DYNAMIC(CWndNewSScreenManangerBar)
public:
    // The big-screen room opens the private mics while a host is in.
    void SetPrivateMicOpen(int open) { m_nPrivateMicOpen = open; }
    // Clears the mic button's toggle only.
    void ResetMicButton();
    // How the settings dialog is shown (the modal dialog at the video page
    // unless set); tests record it.
    using SettingsDialog = std::function<void(CWnd* parent, int page)>;
    static void SetSettingsDialog(SettingsDialog show);

protected:
    const Look& Pictures() const override;
    COLORREF MuteButtonColor() const override { return 0xFEEEEF; }
    void LayoutButtons() override;
    void DrawFrame(CDC*, const CRect&) override {}
    bool IsNewStyle() const override { return true; }
};
