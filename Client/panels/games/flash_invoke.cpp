/*
 * Turns the XML text of one ExternalInterface call into a name and typed arguments in document
 * order. The text goes to the parser as UTF-8, and names and strings come back as UTF-16. One
 * argument of an unknown kind refuses the whole call.
 */
#include "flash_invoke.h"

#include "textconv.h"
#include "xml_file.h"

#include <cstdlib>
#include <cstring>

bool ParseFlashInvoke(const CString& text, FlashInvoke& call)
{
    pugi::xml_document document;
    if (!ParseXml(WideToUtf8(text.str()), document))
        return false;
    pugi::xml_node invoke = document.child("invoke");
    const char* name = invoke.attribute("name").value();
    if (!invoke || !*name)
        return false;
    // Output is written from here on, so a later false leaves the call partly filled.
    call.name = Utf8ToWide(name);
    call.args.clear();
    for (pugi::xml_node arg : invoke.child("arguments").children()) {
        if (arg.type() != pugi::node_element)
            continue;
        const char* kind = arg.name();
        if (!std::strcmp(kind, "string")) {
            call.args.push_back(web::ScriptValue::String(Utf8ToWide(arg.text().get())));
        } else if (!std::strcmp(kind, "number")) {
            const char* digits = arg.text().get();
            char* end = nullptr;
            const double value = std::strtod(digits, &end);
            if (end == digits)
                return false;
            // A number without a fraction goes out as an integer: 3.0 becomes Int 3, while 2.5
            // stays a double.
            const long long whole = static_cast<long long>(value);
            call.args.push_back(static_cast<double>(whole) == value ? web::ScriptValue::Int(whole)
                                                                     : web::ScriptValue::Double(value));
        } else if (!std::strcmp(kind, "true") || !std::strcmp(kind, "false")) {
            call.args.push_back(web::ScriptValue::Bool(kind[0] == 't'));
        } else if (!std::strcmp(kind, "null") || !std::strcmp(kind, "undefined")) {
            call.args.push_back(web::ScriptValue());
        } else {
            return false;
        }
    }
    return true;
}
