// The operations an HTML pane performs in its document. The page runs them
// in order, in one script per batch, so a check of the body's height sees
// every fragment written before it.
#pragma once

#include "script_value.h"

#include <string>

namespace web {

struct PaneStep {
    enum class Kind {
        Write,  // document.write of the text into the open document stream
        Append, // empty the body when its scroll height is above limit, write, scroll to the end when asked
        Clear,  // empty the body
        Reset,  // close the document and open a new, empty one
        Call,   // call the global function named text with arg, when the page has one
        Scroll, // scroll to the end
    };
    Kind kind = Kind::Write;
    std::u16string text;
    ScriptValue arg;
    int limit = 0;
    bool scroll = false;

    static PaneStep Write(std::u16string html) { return {Kind::Write, std::move(html)}; }
    static PaneStep Append(std::u16string html, int limit, bool scroll)
    {
        return {Kind::Append, std::move(html), {}, limit, scroll};
    }
    static PaneStep Clear() { return {Kind::Clear}; }
    static PaneStep Reset() { return {Kind::Reset}; }
    static PaneStep Call(std::u16string name, ScriptValue arg) { return {Kind::Call, std::move(name), std::move(arg)}; }
    static PaneStep Scroll() { return {Kind::Scroll}; }
};

struct StepAnswer {
    bool cleared = false; // Append, Clear: the body was emptied
};

} // namespace web
