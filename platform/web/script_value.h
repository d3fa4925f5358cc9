// Values handed to page scripts, written as JavaScript literals (JSON), so
// no text a caller passes can change what the script does.
#pragma once

#include <string>
#include <vector>

namespace web {

struct ScriptValue {
    enum class Type { Null, Bool, Int, Double, String };
    Type type = Type::Null;
    long long number = 0;
    double real = 0;
    std::u16string text;

    static ScriptValue Bool(bool v) { return {Type::Bool, v ? 1 : 0}; }
    static ScriptValue Int(long long v) { return {Type::Int, v}; }
    static ScriptValue Double(double v) { return {Type::Double, 0, v}; }
    static ScriptValue String(std::u16string v) { return {Type::String, 0, 0, std::move(v)}; }
    // A whole 32-bit number when the text is one (blanks around it and a
    // sign allowed), otherwise the text itself.
    static ScriptValue NumberOrText(const std::u16string& text);
    bool operator==(const ScriptValue& o) const
    {
        return type == o.type && number == o.number && real == o.real && text == o.text;
    }
};

// The value as a JavaScript literal: strings quoted with every character
// that could end or break the literal escaped.
std::u16string ScriptLiteral(const ScriptValue& value);
// A string literal of the text.
std::u16string QuoteScriptText(const std::u16string& text);
// The script that calls the global function `name` with the arguments when
// the page has such a function, and does nothing otherwise.
std::u16string FunctionCallScript(const std::u16string& name, const std::vector<ScriptValue>& args);

} // namespace web
