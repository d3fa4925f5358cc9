/*
 * Drives a platform progress bar by sending it PBM_ messages, so the object keeps no range,
 * position or step of its own.
 */
#pragma once

#include "cwnd.h"

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(PROGRESS_CLASS, u"", style, rect, parent, id);
    }
    /* Both limits share one LPARAM with 16 bits each; wider limits need SetRange32. */
    void SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    void GetRange(int& lower, int& upper) const
    {
        /* TRUE asks for the lower limit, FALSE for the upper. */
        lower = static_cast<int>(SendMessage(PBM_GETRANGE, TRUE));
        upper = static_cast<int>(SendMessage(PBM_GETRANGE, FALSE));
    }
    int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};
