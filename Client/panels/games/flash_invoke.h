// An ExternalInterface call as Flash's containers write it:
// <invoke name="f" returntype="xml"><arguments><string>a</string>
// <number>1</number><true/><false/><null/></arguments></invoke>.
#pragma once

#include "cstring.h"
#include "script_value.h"

#include <vector>

struct FlashInvoke {
    std::u16string name;
    std::vector<web::ScriptValue> args;
};

// False when the text is no such call (not XML, no name, an argument of
// another kind).
bool ParseFlashInvoke(const CString& text, FlashInvoke& call);
