// The gift bar of the new room look: the same bar with its own pictures,
// colours, count choices and layout, its own prop lists, KTV rooms without
// a package page, and no package gifts to oneself.
#pragma once

#include "stage_bar.h"

class CWndNewStageBar : public CWndStageBar {
public:
    CWndNewStageBar();

protected:
    std::unique_ptr<CWndStageListEx> MakePage() override;
    std::unique_ptr<CWndPackageListEx> MakePackagePage() override;
    bool HasPackagePage() const override { return !IsKtvRoom(); }
    bool IsKtvRoom() const override;
    CString CatalogueFile() const override;
    void ApplyLabelColors() override;
};
