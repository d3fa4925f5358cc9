// The notice marquee's rules: the welcome line, the world items handed to
// the page's script and when each shows, without the window. The bar window
// binds the host to its page and timer.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <functional>
#include <vector>

// One argument of a page call: a text or a number.
struct MarqueeArg {
    bool number = false;
    CString text;
    long long value = 0;
};

class IMarqueeHost {
public:
    virtual ~IMarqueeHost() = default;
    // Whether the page pane exists; without it texts are only stored.
    virtual bool HasPage() const = 0;
    virtual void CallPage(const CString& function, const std::vector<MarqueeArg>& args) = 0;
    virtual bool WelcomeTimerRunning() const = 0;
    virtual void KillWelcomeTimer() = 0;
    virtual bool HornSoundOn() const = 0;
    virtual void PlayWorldItemSound() = 0;
    // The room's partner differs from the client's own: the page takes the
    // background of the item's type.
    virtual bool OtherPartnerRoom() const = 0;
};

constexpr char16_t kWelcomeText[] = u"欢迎您来到";

// The page's display parameter for an item of that length: 5 up to 1024,
// then 5 more for each further 1024.
int MarqueeDisplayParameter(int length);

// The text cut until it fits: while wider than the width and longer than 5
// characters, its last 4 go and "..." comes.
CString FitMarqueeText(const CString& text, int width, const std::function<int(const CString&)>& measure);

class CMarqueeModel {
public:
    explicit CMarqueeModel(IMarqueeHost& host) : m_host(host) {}

    // second false (the room window): the line becomes "欢迎您来到 - <title>"
    // (the title escaped) and is saved; true: text (or the saved line when
    // null) is shown without being saved.
    void SetWelcome(const char16_t* text, bool second);
    void AddWorldItem(const char16_t* text, int value, int length, int type, int playSound);
    void ShowOnPage(const char16_t* text, int value, int length, int type);
    // The welcome timer's one tick.
    void OnWelcomeTimer();
    // F5 in the page: the last item again, the page is not reloaded.
    void OnRefreshKey();

    CString WelcomeDisplay() const;
    const CString& CurrentLine() const { return m_current; }
    bool ItemShown() const { return m_itemFlag != 0; }
    const CString& LastText() const { return m_lastText; }

private:
    IMarqueeHost& m_host;
    CString m_current = kWelcomeText;
    CString m_saved = kWelcomeText;
    CString m_lastText;
    int m_lastValue = 0, m_lastLength = 1024, m_lastType = 0;
    int m_itemFlag = 0;
};
