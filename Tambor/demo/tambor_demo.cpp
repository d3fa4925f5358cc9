// The settings program's skinned parts in one dialog: the frame "高级调节"
// with its close button, mode radios, the boost check box, five sliders, the
// links, a push button and the level bar fed by the input level meter.
//   tambor_demo                 shows it (xvfb-run -a build/tools/tambor_demo)
//   tambor_demo --shot file     saves a picture of it once the level shows
#include "cwinapp.h"
#include "dialog_template.h"
#include "level_bar.h"
#include "level_meter.h"
#include "paths.h"
#include "skin_dialog.h"
#include "skin_slider.h"
#include "tambor_resources.h"
#include "ui_testing.h"
#include "vellum.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int IDD_PARTS = 102;
// The five labels take the ids from IDC_LABEL_FIRST on, 1013 to 1017. The next id, 1018, is the
// wizard link, so a sixth label would need another range.
constexpr int IDC_HEADING = 1000, IDC_SING = 1001, IDC_TALK = 1002, IDC_MUSIC = 1003, IDC_PLAYBACK = 1004,
              IDC_MASTER = 1005, IDC_WAVE = 1006, IDC_MIC = 1007, IDC_BOOST = 1008, IDC_RECORDING = 1009,
              IDC_MIX = 1010, IDC_RECORD_MIC = 1011, IDC_CLOSE = 1012, IDC_LABEL_FIRST = 1013, IDC_WIZARD = 1018,
              IDC_MORE = 1019, IDC_VIDEO = 1021, IDC_LEVEL = 1050;
constexpr UINT_PTR kLevelTimer = 100;

const DialogResource kParts({IDD_PARTS, 402, 440, WS_POPUP, u"高级调节",
    {{WC_STATIC, IDC_HEADING, u"请根据您的需要进行选择:", 28, 47, 200, 14},
     {WC_BUTTON, IDC_SING, u"在麦上唱歌，打开混音 (麦克风与伴奏)", 28, 75, 340, 20, WS_VISIBLE | BS_AUTORADIOBUTTON},
     {WC_BUTTON, IDC_TALK, u"在麦上对话，只需要麦克风声音", 28, 103, 340, 20, WS_VISIBLE | BS_AUTORADIOBUTTON},
     {WC_BUTTON, IDC_MUSIC, u"只在麦上放歌，混音 (配乐)麦克风静音", 28, 131, 340, 20, WS_VISIBLE | BS_AUTORADIOBUTTON},
     {WC_STATIC, IDC_PLAYBACK, u"播放源控制:", 28, 156, 100, 14},
     {WC_STATIC, IDC_LABEL_FIRST, u"总音量", 28, 185, 40, 14},
     {TRACKBAR_CLASS, IDC_MASTER, u"", 74, 185, 119, 14},
     {WC_STATIC, IDC_LABEL_FIRST + 1, u"伴奏", 28, 213, 40, 14},
     {TRACKBAR_CLASS, IDC_WAVE, u"", 74, 213, 119, 14},
     {WC_STATIC, IDC_LABEL_FIRST + 2, u"麦克风", 28, 244, 40, 14},
     {TRACKBAR_CLASS, IDC_MIC, u"", 74, 244, 119, 14},
     {WC_BUTTON, IDC_BOOST, u"加强", 210, 241, 55, 20, WS_VISIBLE | BS_AUTOCHECKBOX},
     {WC_STATIC, IDC_RECORDING, u"录音源控制:", 28, 277, 100, 14},
     {WC_STATIC, IDC_LABEL_FIRST + 3, u"立体声混音", 28, 305, 64, 14},
     {TRACKBAR_CLASS, IDC_MIX, u"", 95, 305, 119, 14},
     {WC_STATIC, IDC_LABEL_FIRST + 4, u"麦克风", 28, 331, 64, 14},
     {TRACKBAR_CLASS, IDC_RECORD_MIC, u"", 95, 331, 119, 14},
     {WC_STATIC, IDC_LEVEL, u"音量条", 228, 328, 146, 16},
     {WC_STATIC, IDC_WIZARD, u"音频调节向导", 28, 369, 90, 14, WS_VISIBLE | SS_NOTIFY},
     {WC_STATIC, IDC_MORE, u"更多音量调节", 130, 369, 90, 14, WS_VISIBLE | SS_NOTIFY},
     {WC_STATIC, IDC_VIDEO, u"打开本地视频", 283, 369, 90, 14, WS_VISIBLE | SS_NOTIFY},
     {WC_BUTTON, IDC_CLOSE, u"关 闭", 304, 404, 70, 22}}});

// The settings window without a mixer behind it: OnInitDialog skins the controls and gives them
// sample states, and only the level bar shows live data. The skin is held by pointer and read
// while the dialog is created, so it must be loaded before that and outlive the dialog.
class CPartsDialog : public CSkinDialog {
public:
    CPartsDialog(CSkinConfContext* skin) : CSkinDialog(kParts), m_skin(skin) {}

    CLevelBar m_level;
    CSkinSlider m_sliders[5];

protected:
    BOOL OnInitDialog() override
    {
        CSkinDialog::OnInitDialog();
        // A negative height asks for characters 12 pixels high, without the font's internal
        // leading. The controls keep using this font without owning it, which is why it is a
        // member and not a local.
        m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, u"宋体");
        for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow())
            child->SetFont(&m_font, FALSE);

        SkinButton(m_close, IDC_CLOSE, u"CommonMinBut", RGB(26, 111, 196), 37);
        m_close.SetBtnTextColor(RGB(15, 66, 117));
        const int radios[3] = {IDC_SING, IDC_TALK, IDC_MUSIC};
        for (int i = 0; i < 3; ++i)
            SkinButton(m_radios[i], radios[i], u"CommonRadio", RGB(255, 255, 255), 37);
        SkinButton(m_boost, IDC_BOOST, u"CommonCheck", RGB(255, 255, 255), 33);
        m_radios[0].SetCheck(BST_CHECKED);
        m_boost.SetCheck(BST_CHECKED);

        // The first three entries are the headings, and the loop below relies on that order to
        // make just these bold.
        const int statics[8] = {IDC_HEADING, IDC_PLAYBACK, IDC_RECORDING, IDC_LABEL_FIRST, IDC_LABEL_FIRST + 1,
                                IDC_LABEL_FIRST + 2, IDC_LABEL_FIRST + 3, IDC_LABEL_FIRST + 4};
        for (int i = 0; i < 8; ++i) {
            m_texts[i].SubclassDlgItem(statics[i], this);
            m_texts[i].SetColor(RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255));
            m_texts[i].SetBold(i < 3);
            // Fitting comes after the bold setting because bold text is wider and the control has
            // to be measured with its final look.
            m_texts[i].FitToText();
        }
        const int links[3] = {IDC_WIZARD, IDC_MORE, IDC_VIDEO};
        for (int i = 0; i < 3; ++i) {
            m_links[i].SubclassDlgItem(links[i], this);
            m_links[i].SetColor(RGB(0, 68, 221), RGB(255, 255, 255), RGB(255, 255, 255));
            m_links[i].SetFontUnline(TRUE);
            m_links[i].FitToText();
        }

        const int sliders[5] = {IDC_MASTER, IDC_WAVE, IDC_MIC, IDC_MIX, IDC_RECORD_MIC};
        // Sample positions within the range 0 to 100, matched to the sliders by index: the third,
        // 60, goes to IDC_MIC. The range is set before the position so that the value is not
        // judged against the old range.
        const int positions[5] = {72, 45, 60, 30, 85};
        for (int i = 0; i < 5; ++i) {
            m_sliders[i].SubclassDlgItem(sliders[i], this);
            m_sliders[i].SetThumbBitmap(IDB_SLIDER_THUMB, 17, 9);
            m_sliders[i].SetChannelBitmaps(IDB_SLIDER_AFTER, IDB_SLIDER_BEFORE);
            m_sliders[i].SetRange(0, 100);
            m_sliders[i].SetPageSize(10);
            m_sliders[i].SetPos(positions[i]);
        }

        m_level.SetDefaults();
        m_level.SubclassDlgItem(IDC_LEVEL, this);
        // Paired with ReleaseLevelMeter in OnDestroy; the timer started next reads the meter about
        // ten times a second.
        TakeLevelMeter();
        SetTimer(kLevelTimer, 100);
        return TRUE;
    }

    void OnTimer(UINT_PTR id)
    {
        // With a fixed level the tick leaves the bar alone, otherwise the next reading would
        // replace the value that main has set.
        if (id == kLevelTimer && !m_fixedLevel)
            m_level.SetLevel(ReadInputLevel());
        CSkinDialog::OnTimer(id);
    }

    void OnDestroy()
    {
        // The timer stops before the meter is released, so no tick asks for a level afterwards.
        KillTimer(kLevelTimer);
        ReleaseLevelMeter();
        CSkinDialog::OnDestroy();
    }

    // The button takes the same way out as the frame's own close.
    void OnCloseButton() { OnFrameClose(); }

    DECLARE_MESSAGE_MAP()

public:
    // To be set before the dialog is created, so that not even the first tick reads the meter.
    bool m_fixedLevel = false;

private:
    template <class Button>
    void SkinButton(Button& button, int id, LPCWSTR component, COLORREF colour, int inset)
    {
        // Looks up the named component in the skin and hands its settings to the button before the
        // button takes over the dialog's control. A template, because the two button classes used
        // here are different types.
        SkinComponentConf conf;
        m_skin->GetComponentSkinConf(0, 2, component, &conf);
        button.ApplySkinConf(conf, colour);
        button.SubclassDlgItem(id, this);
        button.SetHaveText(TRUE, inset);
    }

    CSkinConfContext* m_skin;
    CFont m_font;
    CUINoRegularButtonTemplate m_close;
    CUIButtonTemplate m_radios[3];
    CUIButtonTemplate m_boost;
    CColorStatic m_texts[8];
    CColorStatic m_links[3];
};

BEGIN_MESSAGE_MAP(CPartsDialog, CSkinDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMMAND(IDC_CLOSE, OnCloseButton)
END_MESSAGE_MAP()

bool SoundServerAnswers()
{
    FILE* pipe = popen("pactl info 2>/dev/null", "r");
    if (!pipe)
        return false;
    char line[256];
    bool any = fgets(line, sizeof line, pipe) != nullptr;
    // pclose stands first so that the pipe is closed whatever was read. Both a zero exit status
    // and some output are required; if pactl is not installed, the shell's status is not zero and
    // the answer is false.
    return pclose(pipe) == 0 && any;
}

} // namespace

int main(int argc, char** argv)
{
    InitWindowLayer(argc, argv);
    std::string shot;
    // The bound leaves room for the file name, so a trailing "--shot" without one is ignored and
    // the dialog is simply shown. If the option is repeated, the last file counts.
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--shot"))
            shot = argv[i + 1];
    // The program folder is the build's bin folder, next to tools/; the
    // client passes it as the skin folder too.
    SetAppPathOverride(GetAppPath() + u"../bin/");
    // Read after the override, so this is the bin folder and not the demo's own.
    CString folder = GetAppPath();
    CAppSysOperation::SetSkinPath(folder);
    CSkinConfContext skin;
    skin.LoadSkin(folder + u"NewSkinres\\Valquor.xml", folder);

    CPartsDialog dialog(&skin);
    dialog.SetFrameInfo(u"高级调节", folder, folder, FALSE, FALSE, u"");
    dialog.SetFrameOptions(TRUE, TRUE);
    // Without a file the dialog runs modally, and the exit code is 0 only if it ended with
    // IDCLOSE.
    if (shot.empty())
        return dialog.DoModal() == IDCLOSE ? 0 : 1;

    bool live = SoundServerAnswers();
    if (!live) {
        std::printf("no PulseAudio server answers: the level bar shows a fixed level, not the input\n");
        dialog.m_fixedLevel = true;
    }
    // Modeless, because main has to run the message loop itself between showing the window,
    // waiting for a level and taking the picture.
    dialog.Create(IDD_PARTS);
    dialog.ShowWindow(SW_SHOW);
    if (!live)
        dialog.m_level.SetLevel(80);
    else if (!uitest::PumpUntil([&] { return dialog.m_level.GetLevel() > 0; }, 10000))
        std::printf("the input level stayed at 0\n");
    uitest::PumpFor(300);
    bool ok = uitest::SaveScreenGrab(&dialog, shot);
    std::printf("%s\n", ok ? "saved" : "screen grab failed");
    // Destroyed here so that OnDestroy stops the timer and releases the meter before the program
    // ends.
    dialog.DestroyWindow();
    return ok ? 0 : 1;
}
