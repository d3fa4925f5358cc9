#include "dialog_setting_pages.h"
#include "global_data.h"
#include "program_folder.h"
#include "settings_files.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class Parent : public CWnd {
public:
    // #32770 is the window class of Windows dialogs. WS_VISIBLE is left out, so the parent stays
    // hidden during the tests.
    Parent() { CreateEx(0, u"#32770", u"", WS_POPUP, CRect(0, 0, 500, 320), nullptr, 0); }
};

CString ItemText(CWnd* page, int id, int index)
{
    CString text;
    static_cast<CComboBox*>(page->GetDlgItem(id))->GetLBText(index, text);
    return text;
}

int Count(CWnd* page, int id) { return static_cast<CComboBox*>(page->GetDlgItem(id))->GetCount(); }

} // namespace

TEST(SettingsDevicePage, ListsTheEnginesDevicesAndWritesAChoiceAtOnce)
{
    ProgramFolder program;
    // The engine has to be in the folder before the page is created; the second test shows what
    // happens without it.
    std::filesystem::copy_file(OSTREL_FAKE_ENGINE, program.path("Sorvane.dll"));
    g_GlobalData.SelectMike = 0; // stands for device 1
    g_GlobalData.SelectVideo = 2;
    Parent parent;
    CDialogSettingVideo page(&parent);
    ASSERT_TRUE(page.Create(CDialogSettingVideo::kTemplate.Id(), &parent));
    ASSERT_TRUE(uitest::PumpUntil([&] { return Count(&page, 1254) == 2 && Count(&page, 1253) == 2; }, 10000));
    EXPECT_EQ(ItemText(&page, 1254, 0), CString(u"麦克风一"));
    EXPECT_EQ(ItemText(&page, 1253, 1), CString(u"摄像头二"));
    auto* microphones = static_cast<CComboBox*>(page.GetDlgItem(1254));
    EXPECT_EQ(microphones->GetCurSel(), 0);
    // Device numbers start at 1 and list positions at 0, so the stored 2 selects position 1. The
    // microphone's stored 0 is treated as device 1 and selects position 0.
    EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(1253))->GetCurSel(), 1);

    microphones->SetCurSel(1);
    // SetCurSel does not notify the parent, so the message that a user's selection would cause is
    // sent by hand.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(1254, CBN_SELCHANGE), reinterpret_cast<LPARAM>(microphones->m_hWnd));
    EXPECT_EQ(g_GlobalData.SelectMike, 2);
    EXPECT_EQ(CSettingsFiles::GetIniInt(CSettingsFiles::kMainFile, u"SETTING", u"SelectMike", 0), 2);
    page.DestroyWindow();
}

TEST(SettingsDevicePage, WithoutTheEngineTheListsStayEmpty)
{
    ProgramFolder program;
    Parent parent;
    CDialogSettingVideo page(&parent);
    ASSERT_TRUE(page.Create(CDialogSettingVideo::kTemplate.Id(), &parent));
    // The condition is never true, so this simply runs the message loop for the full 1200 ms.
    uitest::PumpUntil([] { return false; }, 1200); // past the engine's timer
    EXPECT_EQ(Count(&page, 1254), 0);
    EXPECT_EQ(Count(&page, 1253), 0);
    page.DestroyWindow();
}
