/*
 * Creates the application object on first use and fills it from the command line at the start.
 */
#include "tambor_app.h"

#include "alsa_mixer_devices.h"

TamborApp& TheTamborApp()
{
    static TamborApp app;
    return app;
}

void StartTamborApp(const TamborCommandLine& options)
{
    // Static because its address is handed on and must stay valid after this function returns.
    static CAlsaMixerDevices mixers;
    SetSystemMixerDevices(&mixers);
    TamborApp& app = TheTamborApp();
    app.options = options;
    CAppSysOperation::SetSkinPath(options.skinFolder);
    app.skin.LoadSkin(options.SkinConfigPath(), options.skinFolder);
}
