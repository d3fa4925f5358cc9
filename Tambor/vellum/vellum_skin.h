// The skin library's configuration: the skin folder, the skin file
// (NewSkinres\Valquor.xml) and the component skins it names. A component
// is a picture strip of equal rows with its colours:
//
//   <Valquor>
//     <Component type="2" name="CommonMinBut" picture="NewSkinRes\Component\CommonMinBut.bmp"
//                rows="4" text="0F4275" hoverText="1A6FC4" disabledText="A0A0A0" back="FFFFFF"
//                frame="8FB5DD"/>
//   </Valquor>
//
// The picture is named from the skin folder; colours are RRGGBB. Rows of a
// push button or drop button: 0 normal, 1 pressed, 2 hover, 3 disabled;
// radios and check boxes repeat the four checked in rows 4 to 7. A control
// given an empty record (a missing file, name or picture) stays plain.
#pragma once

#include "cstring.h"

#include <map>
#include <string>

namespace vellum {

// Filled by CSkinConfContext::GetComponentSkinConf; owned by the caller.
struct SkinComponentConf {
    CString picture; // full path; empty: no skin
    int rows = 0;
    COLORREF text = 0x000000;
    COLORREF hoverText = 0x000000;
    COLORREF disabledText = 0xA0A0A0;
    COLORREF back = 0xFFFFFF;
    COLORREF frame = 0x808080;
    bool IsEmpty() const { return picture.IsEmpty() || rows <= 0; }
};

class CAppSysOperation {
public:
    // The skin folder (with its trailing separator), set once at start.
    static void SetSkinPath(LPCWSTR folder);
    static CString GetSkinPath();
};

class CSkinConfContext {
public:
    // file: the skin file; skinFolder: what its pictures are named from
    // (empty: the folder of CAppSysOperation::SetSkinPath). FALSE when the
    // file is missing or malformed; the components read before stay.
    BOOL LoadSkin(LPCWSTR file, LPCWSTR skinFolder);
    // Fills the record of the component of that type and name, or empties
    // it; FALSE when there is none. reserved is 0.
    BOOL GetComponentSkinConf(int reserved, int type, LPCWSTR name, SkinComponentConf* conf) const;

private:
    std::map<std::pair<int, std::string>, SkinComponentConf> m_components;
};

} // namespace vellum

using vellum::CAppSysOperation;
using vellum::CSkinConfContext;
using vellum::SkinComponentConf;
