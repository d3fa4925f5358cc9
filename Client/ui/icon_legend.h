// The badge legend ("图标说明") the chat tool bars and user bars open. It is
// the hall's page popup; the program sets how it is made (a modeless window,
// not shown yet) so the bars need no hall code.
#pragma once

#include <functional>

class CWnd;

using IconLegendFactory = std::function<CWnd*(CWnd* owner)>;
void SetIconLegendFactory(IconLegendFactory factory);

// One bar's legend: made on first show, centred and shown; closing destroys it.
class CIconLegendHolder {
public:
    CIconLegendHolder() = default;
    CIconLegendHolder(const CIconLegendHolder&) = delete;
    CIconLegendHolder& operator=(const CIconLegendHolder&) = delete;
    ~CIconLegendHolder() { Close(); }

    void Show(CWnd* owner);
    void Close();
    CWnd* Window() const { return m_pLegend; }

private:
    CWnd* m_pLegend = nullptr;
};
