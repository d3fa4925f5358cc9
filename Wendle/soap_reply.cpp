/*
 * Feeds a reply through a namespace-aware expat parser and collects the result's text and its
 * string children. The handlers pass parser events to one Reader, whose stack of levels mirrors
 * the open elements, so its top decides what a name or a piece of text means. ReadSoapReply fills
 * the reply only after the whole parse succeeded and the result element was met; otherwise it
 * returns the default one with ok false.
 */
#include "soap_reply.h"

#include "textconv.h"

#include <expat.h>

namespace {

constexpr char kSeparator = ' '; // between namespace and local name; never part of a URI
constexpr const char* kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";

// A name as the parser gives it: namespace, separator, local name.
std::string Qualified(const std::string& ns, const std::string& local)
{
    // Expat reports an element without a namespace by its local name alone, so an empty ns must
    // add no separator. With one, urn:a and Get give "urn:a Get".
    return ns.empty() ? local : ns + kSeparator + local;
}

// Where the reader stands; each level is one element deeper.
enum class Level { Document, Envelope, Body, Response, Result, String, Skipped };

struct Reader {
    XML_Parser parser = nullptr;
    std::string responseName;
    std::string resultName;
    std::string stringName;
    // Document stays at the bottom, as OnEnd pops only above it, so back() is valid in each
    // handler.
    std::vector<Level> levels{Level::Document};
    bool sawResponse = false;
    bool sawResult = false;
    bool failed = false;
    std::string result;
    std::vector<std::string> strings;

    void Fail()
    {
        failed = true;
        // XML_FALSE makes the stop final: the parse cannot be resumed and XML_Parse returns an
        // error.
        XML_StopParser(parser, XML_FALSE);
    }

    void Start(const std::string& name)
    {
        // An element that matches nothing is still pushed, as Skipped, because OnEnd pops one
        // level per end tag. Whatever it contains reaches the default case and is skipped too.
        Level next = Level::Skipped;
        switch (levels.back()) {
        case Level::Document:
            if (name == Qualified(kEnvelopeNs, "Envelope"))
                next = Level::Envelope;
            else
                Fail();
            break;
        case Level::Envelope:
            if (name == Qualified(kEnvelopeNs, "Body"))
                next = Level::Body;
            break;
        case Level::Body:
            // The first element of the body is the answer: the response or a fault.
            if (sawResponse)
                break;
            if (name == responseName) {
                sawResponse = true;
                next = Level::Response;
            } else {
                Fail();
            }
            break;
        case Level::Response:
            // Only the first result element counts; a later one is skipped with its content.
            if (!sawResult && name == resultName) {
                sawResult = true;
                next = Level::Result;
            }
            break;
        case Level::Result:
            if (name == stringName) {
                // The entry is made before any text arrives, so an empty element keeps its place
                // in the list as an empty string.
                strings.emplace_back();
                next = Level::String;
            }
            break;
        default:
            break;
        }
        levels.push_back(next);
    }

    void Text(const char* s, int length)
    {
        // Expat may split one run of text over several calls, so the pieces are appended.
        if (levels.back() == Level::Result)
            result.append(s, static_cast<size_t>(length));
        else if (levels.back() == Level::String)
            strings.back().append(s, static_cast<size_t>(length));
    }
};

void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char**)
{
    static_cast<Reader*>(user)->Start(name);
}

void XMLCALL OnEnd(void* user, const XML_Char*)
{
    auto& levels = static_cast<Reader*>(user)->levels;
    if (levels.size() > 1)
        levels.pop_back();
}

void XMLCALL OnText(void* user, const XML_Char* s, int length)
{
    static_cast<Reader*>(user)->Text(s, length);
}

// SOAP messages carry no document type declaration; refusing it also keeps
// entity expansion out.
void XMLCALL OnDoctype(void* user, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    static_cast<Reader*>(user)->Fail();
}

} // namespace

SoapReply ReadSoapReply(std::string_view body, const std::string& ns, const std::string& operation)
{
    SoapReply reply;
    Reader reader;
    reader.responseName = Qualified(ns, operation + "Response");
    reader.resultName = Qualified(ns, operation + "Result");
    reader.stringName = Qualified(ns, "string");
    reader.parser = XML_ParserCreateNS(nullptr, kSeparator);
    if (!reader.parser)
        return reply;
    XML_SetUserData(reader.parser, &reader);
    XML_SetElementHandler(reader.parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(reader.parser, OnText);
    XML_SetStartDoctypeDeclHandler(reader.parser, OnDoctype);
    // XML_TRUE marks this as the last piece of input, so a body that breaks off early is an error.
    bool parsed = XML_Parse(reader.parser, body.data(), static_cast<int>(body.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(reader.parser);
    if (!parsed || reader.failed || !reader.sawResult)
        return reply;
    reply.ok = true;
    reply.result = Utf8ToWide(reader.result);
    for (const auto& s : reader.strings)
        reply.strings.push_back(Utf8ToWide(s));
    return reply;
}
