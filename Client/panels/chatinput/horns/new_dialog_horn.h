// The horn dialog of the new room look: a horn prop taken from the package
// (package mode 1 a small horn, 2 a fly-screen horn) goes as a JSON request
// instead of a horn record, and only the kinds the prop pays for show.
#pragma once

#include "dialog_horn.h"

class CNewDialogHorn : public CDialogHorn {
    DECLARE_DYNAMIC(CNewDialogHorn)
public:
    CNewDialogHorn(IHornDialogRoom& room, int hornMode) : CDialogHorn(room, hornMode) {}

protected:
    BOOL OnInitDialog() override;
    void DispatchHorn(const CString& text, int kind) override;
    // Only the big horn waits for its result here.
    bool AwaitsReply(int kind) const override;
};
