/*
 * Answers SOAP 1.1 address lookups for two services that share one table and one HTTP server.
 * Handle gets each request, lets Decode take it apart into a Call, records that Call whether or
 * not it was sound, and then sends a fault or leaves the answer to Reply. Reply looks the address
 * up and shapes the result by the mode set through SetAnswer. The mode, the delay and the recorded
 * calls are shared with the server's handler, so m_lock guards them; the table does not change
 * after construction and is read without the lock.
 */
#include "soap_location_service.h"

#include <pugixml.hpp>

#include <cstring>

namespace fake {

namespace {

constexpr const char* kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
// 600000 ms, so the headers of a Silence answer are not due for ten minutes.
constexpr int kSilenceMs = 10 * 60 * 1000;

// Works one input character at a time, so the ampersands it adds are not escaped again. Quotes
// pass unchanged, which suits element text but not attribute values.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// "soap:Body" gives "Body". A null node has an empty name in pugixml and gives an empty string, so
// Decode can ask about elements that are not there.
std::string LocalName(const pugi::xml_node& node)
{
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// The namespace of an element: its prefix looked up through the xmlns
// attributes of the element and its ancestors.
std::string NamespaceOf(const pugi::xml_node& node)
{
    std::string name = node.name();
    size_t colon = name.find(':');
    std::string attribute = colon == std::string::npos ? "xmlns" : "xmlns:" + name.substr(0, colon);
    for (pugi::xml_node at = node; at; at = at.parent())
        if (pugi::xml_attribute a = at.attribute(attribute.c_str()))
            return a.value();
    return {};
}

// Skips text and comments between elements; Decode keeps whitespace as text nodes, so an indented
// request would otherwise yield its line breaks. Gives a null node when there is no element or the
// parent is null.
pugi::xml_node FirstElement(const pugi::xml_node& parent)
{
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element)
            return child;
    return {};
}

std::string Envelope(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
           "<soap:Body>" + body + "</soap:Body></soap:Envelope>";
}

HttpResponse Xml(int status, const std::string& body)
{
    HttpResponse r = HttpResponse::Text(Envelope(body), "text/xml; charset=utf-8");
    r.status = status;
    r.reason = status == 200 ? "OK" : "Internal Server Error";
    return r;
}

// The text may quote parts of the request, so it is escaped; the code is inserted as it stands and
// has to be plain.
HttpResponse Fault(const std::string& code, const std::string& text)
{
    return Xml(500, "<soap:Fault><faultcode>soap:" + code + "</faultcode><faultstring>" + Escape(text) +
                        "</faultstring><detail /></soap:Fault>");
}

// Reads the request into call; sets call.problem when it is not what the
// service of the path expects.
void Decode(const HttpRequest& request, SoapLocationService::Call& call, bool& outside)
{
    call.path = request.target;
    call.soapAction = request.Header("SOAPAction");
    call.contentType = request.Header("Content-Type");
    outside = call.path == SoapLocationService::kOutsidePath;
    // The whole target has to match, so a path followed by a query string names no service here.
    if (!outside && call.path != SoapLocationService::kOwnPath) {
        call.problem = "no service at " + call.path;
        return;
    }
    const std::string ns = outside ? SoapLocationService::kOutsideNamespace : SoapLocationService::kOwnNamespace;
    const std::string operation = outside ? "getCountryCityByIp" : "getIp";
    const std::string parameter = outside ? "theIpAddress" : "IP";
    // These two problems do not end the decoding: the body is still read, so the recorded Call
    // shows its operation and parameter. A body that is no envelope replaces the note with its own
    // problem. Only the start of the content type counts, so a charset may follow.
    if (request.method != "POST")
        call.problem = "method " + request.method;
    else if (call.contentType.rfind("text/xml", 0) != 0)
        call.problem = "content type " + call.contentType;
    pugi::xml_document doc;
    // Without parse_ws_pcdata pugixml drops text made of blanks alone, and a blank parameter would
    // be recorded as empty.
    if (!doc.load_buffer(request.body.data(), request.body.size(), pugi::parse_default | pugi::parse_ws_pcdata)) {
        call.problem = "request is no XML";
        return;
    }
    pugi::xml_node envelope = FirstElement(doc);
    pugi::xml_node body;
    for (pugi::xml_node child : envelope.children())
        if (LocalName(child) == "Body" && NamespaceOf(child) == kEnvelopeNs)
            body = child;
    if (LocalName(envelope) != "Envelope" || NamespaceOf(envelope) != kEnvelopeNs || !body) {
        call.problem = "no SOAP 1.1 envelope";
        return;
    }
    pugi::xml_node op = FirstElement(body);
    call.operation = LocalName(op);
    call.ns = NamespaceOf(op);
    pugi::xml_node value = FirstElement(op);
    call.parameter = value.text().get();
    if (!call.problem.empty())
        return;
    // The first mismatch names the problem. The SOAPAction header must hold the namespace and the
    // operation joined directly, inside double quotes, which works because both namespaces end in
    // a slash. A parameter with an element inside it is refused too.
    if (call.operation != operation || call.ns != ns)
        call.problem = "unknown operation {" + call.ns + "}" + call.operation;
    else if (call.soapAction != "\"" + ns + operation + "\"")
        call.problem = "SOAPAction " + call.soapAction;
    else if (LocalName(value) != parameter || NamespaceOf(value) != ns || FirstElement(value))
        call.problem = "parameter " + LocalName(value);
}

} // namespace

std::vector<Location> DefaultLocations()
{
    return {
        {"61.135.169.121", "61.135.169.121", "北京市 联通"},
        {"218.030.064.194", "218.30.64.194", "陕西省西安市 电信"},
        {"10.0.0.1", "10.0.0.1", "局域网"},
    };
}

SoapLocationService::SoapLocationService(std::vector<Location> table)
    : SoapLocationService("127.0.0.1", 0, std::move(table))
{
}

SoapLocationService::SoapLocationService(const std::string& host, std::uint16_t port, std::vector<Location> table)
    : m_table(std::move(table)), m_server([this](const HttpRequest& r) { return Handle(r); }, host, port)
{
}

SoapLocationService::~SoapLocationService()
{
    m_server.Stop();
}

void SoapLocationService::SetAnswer(Answer answer)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_answer = answer;
}

void SoapLocationService::SetDelayMs(int ms)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_delayMs = ms;
}

std::vector<SoapLocationService::Call> SoapLocationService::calls() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_calls;
}

HttpResponse SoapLocationService::Handle(const HttpRequest& request)
{
    Call call;
    bool outside = false;
    Decode(request, call, outside);
    {
        // Recorded before any answer is made, so a client that has its reply finds its request in
        // calls().
        std::lock_guard<std::mutex> g(m_lock);
        m_calls.push_back(call);
    }
    if (!call.problem.empty())
        return Fault("Client", call.problem);
    return Reply(call, outside);
}

HttpResponse SoapLocationService::Reply(const Call& call, bool outside)
{
    Answer answer;
    int delayMs;
    {
        // Mode and delay are copied together, so a reply under construction keeps one setting and
        // a later SetAnswer touches only later requests.
        std::lock_guard<std::mutex> g(m_lock);
        answer = m_answer;
        delayMs = m_delayMs;
    }
    // When an address stands in the table twice, the last row wins. The match is on exact text, so
    // leading zeros count.
    const Location* row = nullptr;
    for (const auto& l : m_table)
        if (l.ip == call.parameter)
            row = &l;
    HttpResponse r;
    // These modes return before a missing row matters, so they hold for unknown addresses as well,
    // and the delay set by SetDelayMs does not apply to them.
    switch (answer) {
    case Answer::Fault:
        return Fault("Server", "the location database is not available");
    case Answer::Garbage:
        r = HttpResponse::Text("\x01\xff<<not xml at all&&", "text/xml; charset=utf-8");
        return r;
    case Answer::Silence:
        r.delayBeforeHeadersMs = kSilenceMs;
        return r;
    default:
        break;
    }
    if (!row)
        return Fault("Client", "unknown address " + call.parameter);
    // The padding adds 2 * 1024 * 1024 = 2097152 bytes after the escaped place, so the oversized
    // result still begins with the real one.
    std::string place = Escape(row->place);
    if (answer == Answer::Oversized)
        place.append(2 * 1024 * 1024, 'x');
    std::string tag = call.operation;
    std::string result;
    // The own service returns bare text, so ShortArray and EmptyArray change nothing for it. The
    // outside one returns strings in a fixed order, the address as seen and then the place;
    // EmptyArray leaves the result element empty.
    if (!outside) {
        result = place;
    } else if (answer == Answer::ShortArray) {
        result = "<string>" + Escape(row->seenAs) + "</string>";
    } else if (answer != Answer::EmptyArray) {
        result = "<string>" + Escape(row->seenAs) + "</string><string>" + place + "</string>";
    }
    r = Xml(200, "<" + tag + "Response xmlns=\"" + call.ns + "\"><" + tag + "Result>" + result + "</" + tag +
                     "Result></" + tag + "Response>");
    r.delayBeforeHeadersMs = delayMs;
    return r;
}

} // namespace fake
