/*
 * Decides what the notice marquee shows. Texts go through ShowOnPage, which stores them as the
 * last item before handing them to the page's script. A world item sets m_itemFlag; while it is
 * set, a new welcome line is kept but not shown, until the welcome timer's tick shows it and
 * clears the flag.
 */
#include "marquee_model.h"

#include "chat_escape.h"

int MarqueeDisplayParameter(int length)
{
    // The division steps at full multiples of 1024: 1025 to 2047 give 10, and 2048 already gives
    // 15.
    return length <= 1024 ? 5 : (length / 1024 + 1) * 5;
}

CString FitMarqueeText(const CString& text, int width, const std::function<int(const CString&)>& measure)
{
    CString fitted = text;
    // Each pass is one character shorter, so the loop ends; a text of 5 stays even if still too
    // wide.
    while (fitted.GetLength() > 5 && measure(fitted) > width)
        fitted = fitted.Left(fitted.GetLength() - 4) + u"...";
    return fitted;
}

CString CMarqueeModel::WelcomeDisplay() const
{
    return FormatText(u"<span class=\"dtext\"><font style=\"color=ff5a00;\">%s</font></span>", m_current.GetString());
}

void CMarqueeModel::SetWelcome(const char16_t* text, bool second)
{
    if (!second) {
        const CString title = text ? CString(text) : CString();
        m_current = title.IsEmpty() ? CString(kWelcomeText) : CString(kWelcomeText) + u" - " + EscapeHtml(title);
        m_saved = m_current;
    } else {
        m_current = text ? CString(text) : m_saved;
    }
    if (!m_itemFlag)
        ShowOnPage(WelcomeDisplay().GetString(), m_lastValue, m_lastLength, m_lastType);
}

void CMarqueeModel::AddWorldItem(const char16_t* text, int value, int length, int type, int playSound)
{
    if (!text)
        return;
    m_lastType = type;
    ShowOnPage(text, value, length, type);
    m_itemFlag = 1;
    if (m_host.HornSoundOn() && playSound != 0)
        m_host.PlayWorldItemSound();
}

void CMarqueeModel::ShowOnPage(const char16_t* text, int value, int length, int type)
{
    // Stored before the page check, so a text that came without a page can still be shown by
    // OnRefreshKey.
    m_lastLength = length;
    m_lastValue = value;
    m_lastText = text ? CString(text) : CString();
    if (!m_host.HasPage() || !text)
        return;
    if (m_host.OtherPartnerRoom()) {
        const char16_t* style = type == 1 ? u"bc3" : type == 2 ? u"bc1" : u"bc2";
        m_host.CallPage(u"changebc", {MarqueeArg{false, style, 0}});
    }
    m_host.CallPage(u"addWord", {MarqueeArg{false, text, 0}, MarqueeArg{true, {}, MarqueeDisplayParameter(length)}});
    if (m_host.WelcomeTimerRunning())
        m_host.KillWelcomeTimer();
}

void CMarqueeModel::OnWelcomeTimer()
{
    m_host.KillWelcomeTimer();
    ShowOnPage(WelcomeDisplay().GetString(), 0, m_lastLength, m_lastType);
    m_itemFlag = 0;
}

void CMarqueeModel::OnRefreshKey()
{
    if (!m_lastText.IsEmpty()) {
        // The copy is needed: ShowOnPage assigns m_lastText and then still reads the pointer it
        // was given.
        const CString text = m_lastText;
        ShowOnPage(text.GetString(), m_lastValue, m_lastLength, m_lastType);
    }
}
