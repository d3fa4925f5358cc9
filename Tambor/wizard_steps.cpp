/*
 * Works out what the wizard shows and where its buttons lead from the start mode, the current step
 * and whether the camera is installed. View builds a fresh description on each call and changes
 * nothing. Previous and Next ask View whether their button is usable before they move m_current,
 * so after a move View has to be called again.
 */
#include "wizard_steps.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

WizardText Text(const char16_t* text, int x, int y, int w, int h, COLORREF color = kBlack, bool bold = false)
{
    WizardText t;
    t.shown = true;
    t.text = text;
    // Turns a size into the far corner: 51, 65, 190, 14 is stored as 51, 65, 241, 79.
    t.place = {x, y, x + w, y + h};
    t.color = color;
    t.bold = bold;
    return t;
}

} // namespace

CWizardSteps::CWizardSteps(int startMode) : m_mode(startMode)
{
    if (startMode == kShortRun) {
        m_current = 3;
        m_first = 3;
        m_last = 5;
    } else {
        m_current = 0;
        m_first = 0;
        m_last = 6;
    }
}

WizardStepView CWizardSteps::View(bool installed) const
{
    WizardStepView v;
    v.previous.text = u"上一步";
    v.next.text = u"下一步";
    v.cancel.text = u"取消";
    switch (m_current) {
    case 0:
        v.texts[0] = Text(u"如果你是第一次排麦，请使用", 51, 65, 190, 14, kBlack, true);
        v.texts[1] = Text(u"排麦向导", 247, 65, 67, 14, kBlack, true);
        v.texts[2] = Text(u"如果你是熟练手，可以退出。", 50, 117, 160, 14);
        v.pictures = {1045, 1043, 1044};
        v.raisedPicture = 1045;
        // On the intro the previous button enters the wizard and the next button leaves it, which
        // Previous and Next match with their special cases for step 0.
        v.previous.text = u"进入向导";
        v.next.text = u"退出";
        break;
    case 1:
        if (!installed)
            v.texts[0] = Text(u"系统检测到您还没有安装Ferrow虚拟视频", 34, 61, 185, 28, RGB(255, 85, 0));
        v.texts[1] = Text(u"Ferrow虚拟视频是配合Ferrow多人视频使用的必要软件，自带50万首伴奏，上千种视频特效", 38, 106,
                          180, 42);
        v.texts[2] = Text(u"虚拟视频效果图", 258, 178, 90, 14);
        v.pictures = {1042, 1040};
        if (!installed)
            v.pictures.push_back(1041);
        break;
    case 3:
        if (!installed)
            v.texts[0] = Text(u"系统正在下载Ferrow虚拟视频，请先调节您的扬声器音量。", 20, 64, 323, 28);
        v.texts[1] = Text(u"请点击测试按钮，测试您是否能听到声音\n点击调节阀可以调节声音大小。", 20, 92, 220, 28);
        v.texts[2] = Text(u"提示：如果有问题，请检查扬声器或耳机已经插好并打开，并调节到适当的音量。", 20, 271, 310, 28);
        v.page = WizardPage::Speaker;
        // The short run begins here, and going back would lead to step 1, outside its range.
        if (m_mode == kShortRun)
            v.previous.enabled = false;
        break;
    case 4:
        v.texts[0] = Text(u"请对着麦克风正常讲话来测试麦克风的音量", 20, 64, 232, 14);
        v.texts[1] = Text(u"正常情况波条会变成绿色, 声音的大小会影响波条的长短。", 20, 80, 315, 14);
        v.texts[2] = Text(u"提示：如果有问题，请检查麦克风已经插好并打开，并且没有设为静音。", 20, 271, 276, 28);
        v.page = WizardPage::Microphone;
        break;
    case 5:
        if (!installed)
            v.texts[0] = Text(u"请等待Ferrow虚拟视频安装完毕，然后点击刷新按钮，选择Ferrow虚拟视频作为您的视频设备", 20,
                              52, 280, 28);
        v.page = WizardPage::Video;
        // Without the camera the page sits 56 pixels lower, clear of the message that ends at y
        // 80.
        v.pageAt = installed ? POINT{13, 45} : POINT{13, 101};
        v.next.text = u"完成";
        // This also makes Next return Stay until the camera is there.
        v.next.enabled = installed;
        v.waitForInstall = !installed;
        break;
    case 6:
        v.texts[0] = Text(u"恭喜您完成排麦设置，排麦成功", 100, 100, 210, 14, RGB(95, 195, 2));
        v.pictures = {1039};
        v.previous.shown = false;
        v.cancel.shown = false;
        v.next.text = u"确定";
        break;
    default: break;
    }
    return v;
}

CWizardSteps::Move CWizardSteps::Previous(bool installed)
{
    const WizardButton button = View(installed).previous;
    if (!button.shown || !button.enabled)
        return Move::Stay;
    // Step 0 enters the wizard and step 3 skips the unused step 2, so both lead to 1; the others
    // go down by one, such as 5 to 4.
    m_current = (m_current == 0 || m_current == 3) ? 1 : m_current - 1;
    return Move::Step;
}

CWizardSteps::Move CWizardSteps::Next(bool installed)
{
    const WizardButton button = View(installed).next;
    if (!button.shown || !button.enabled)
        return Move::Stay;
    // The last step is 6 in the full run and 5 in the short one.
    if (m_current == 0 || m_current == m_last)
        return Move::Close;
    m_current = m_current == 1 ? 3 : m_current + 1;
    return Move::Step;
}
