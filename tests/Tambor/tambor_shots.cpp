// Pictures of the settings program's windows in a real window under Xvfb,
// with the command line the client passes ("0,1,<bin>/,<bin>/"): the main
// dialog at the mixer's values, the wizard's speaker, microphone (with its
// live level) and camera steps, and the camera dialog with its preview.
//   tambor_shots OUTPUT_FOLDER
#include "camera_set_dlg.h"
#include "cwinapp.h"
#include "mic_queue_wizard.h"
#include "paths.h"
#include "tambor_app.h"
#include "tambor_dlg.h"
#include "textconv.h"
#include "ui_testing.h"
#include "window_handles.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool Save(CWnd& window, const std::string& folder, const char* name)
{
    const std::string path = folder + "/" + name;
    const bool ok = uitest::SaveScreenGrab(&window, path);
    std::printf("%s %s\n", ok ? "saved" : "could not save", path.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    InitWindowLayer(argc, argv);
    setenv("GST_REGISTRY", GST_REGISTRY_FILE, 0);
    const std::string folder = argv[1];
    const CString bin = CString(Utf8ToWide(OSTREL_PROGRAM_DIR "/"));
    SetAppPathOverride(bin);
    StartTamborApp(*ParseTamborCommandLine(u"0,1," + bin + u"," + bin));
    bool ok = true;

    {
        CTamborDlg main;
        main.Create(CTamborDlg::kTemplate.Id());
        main.ShowWindow(SW_SHOW);
        uitest::PumpFor(400);
        ok &= Save(main, folder, "tambor_settings.png");
        main.DestroyWindow();
    }
    {
        CMicQueueWizard wizard;
        wizard.SetStartMode(CWizardSteps::kShortRun);
        wizard.Create(CMicQueueWizard::kTemplate.Id());
        wizard.ShowWindow(SW_SHOW);
        uitest::PumpFor(300);
        ok &= Save(wizard, folder, "tambor_wizard_speaker.png");
        wizard.SendMessage(WM_COMMAND, MAKEWPARAM(1023, BN_CLICKED), 0);
        if (!uitest::PumpUntil([&] { return wizard.MicrophonePage().m_levelBar.GetLevel() > 0; }, 10000))
            std::printf("the input level stayed at 0 (no sound server?)\n");
        uitest::PumpFor(300);
        ok &= Save(wizard, folder, "tambor_wizard.png");
        wizard.SendMessage(WM_COMMAND, MAKEWPARAM(1023, BN_CLICKED), 0);
        uitest::PumpFor(1500); // the camera page starts its preview after 100 ms
        ok &= Save(wizard, folder, "tambor_wizard_camera.png");
        wizard.DestroyWindow();
    }
    {
        CCameraSetDlg camera;
        camera.SetFrameInfo(u"视频设备", bin, bin, FALSE, FALSE, u"");
        camera.Create(CCameraSetDlg::kTemplate.Id());
        camera.ShowWindow(SW_SHOW);
        CWnd* preview = camera.GetDlgItem(1029);
        const COLORREF before = uitest::BackingPixel(preview, 88, 72);
        if (!uitest::PumpUntil([&] { return uitest::BackingPixel(preview, 88, 72) != before; }, 10000))
            std::printf("no camera picture arrived\n");
        uitest::PumpFor(500);
        ok &= Save(camera, folder, "tambor_camera.png");
        camera.DestroyWindow();
    }
    return ok ? 0 : 1;
}
