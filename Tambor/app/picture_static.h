// A static that shows one of the program's numbered pictures.
#pragma once

#include "cgdiobject.h"
#include "cstatic.h"

class CPictureStatic : public CStatic {
public:
    void SetPicture(UINT id);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_picture;
};
