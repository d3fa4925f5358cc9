/*
 * Runs the settings program through one process object in the global data, so each start first
 * ends whatever that object was running.
 */
#include "settings_program.h"

#include "global_data.h"
#include "paths.h"

CString SettingsProgramArgument(const CString& programFolder)
{
    return CString(u"0,1,") + programFolder + u"," + programFolder;
}

void StartSettingsProgram()
{
    EndSettingsProgram();
    const CString folder = GetAppPath();
    g_GlobalData.TamborProcess.Start(folder + u"Tambor.exe", {SettingsProgramArgument(folder)});
}

void EndSettingsProgram() { g_GlobalData.TamborProcess.Terminate(); }
