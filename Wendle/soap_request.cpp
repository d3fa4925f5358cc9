/*
 * Builds the request body and the action header value by joining strings. In the body the
 * namespace and the value are escaped, while operation and parameter go in as given and must
 * already be valid element names.
 */
#include "soap_request.h"

#include "textconv.h"

std::string XmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the ampersand of an inserted entity is not escaped again.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string SoapRequestBody(const std::string& ns, const std::string& operation, const std::string& parameter,
                            std::u16string_view value)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
           "<soap:Body><" + operation + " xmlns=\"" + XmlEscape(ns) + "\">"
           "<" + parameter + ">" + XmlEscape(WideToUtf8(value)) + "</" + parameter + ">"
           "</" + operation + "></soap:Body></soap:Envelope>";
}

std::string SoapAction(const std::string& ns, const std::string& operation)
{
    // Nothing is put between the two: "urn:x/" and "Get" give "urn:x/Get".
    return "\"" + ns + operation + "\"";
}
