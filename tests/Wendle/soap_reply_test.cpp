/*
 * Feeds ReadSoapReply a table of complete replies and checks that it either reads the operation's
 * result or refuses the reply. Envelope builds the usual wrapping, and a row that needs a
 * different one spells out its own text. Each row names the operation it expects, which also
 * decides whether the single text or the list of strings is compared.
 */
#include "soap_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kNs = "http://tempuri.org/";

// Wraps a body in an envelope whose namespace can be swapped, which is how the SOAP 1.2 row is
// made. It declares the xsi prefix as well, so a body may use xsi:nil without declaring it.
std::string Envelope(const std::string& body, const std::string& envNs = "http://schemas.xmlsoap.org/soap/envelope/")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"" + envNs +
           "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>" + body +
           "</soap:Body></soap:Envelope>";
}

// For a row with ok false, result and strings are not looked at. Otherwise result counts for getIp
// and strings for the array operation, and the unused one is left empty.
struct Case {
    const char* name;
    std::string reply;
    std::string operation;
    bool ok;
    std::u16string result;
    std::vector<std::u16string> strings;
};

} // namespace

// Elements are matched by namespace and local name, not by prefix. An accepted reply may still be
// empty or hold fewer strings than expected: ok speaks for the shape of the reply, so a caller has
// to check the number of strings itself.
TEST(SoapReply, ReadsTheResultOrRefusesTheReply)
{
    // In the laid-out array the line breaks between elements are dropped, while the spaces inside
    // a string are kept. The row that is cut short keeps 150 characters, which ends inside the
    // start tag of the envelope: the xsi address begins after 119 characters and is 41 long. The
    // document type row is refused although its entity is declared properly.
    const Case cases[] = {
        {"string result",
         Envelope("<getIpResponse xmlns=\"http://tempuri.org/\"><getIpResult>北京市 联通</getIpResult></getIpResponse>"),
         "getIp", true, u"北京市 联通", {}},
        {"other prefixes, a header, escapes and CDATA",
         "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:t=\"http://tempuri.org/\">"
         "<e:Header><t:x>1</t:x></e:Header><e:Body><t:getIpResponse><t:getIpResult>R&amp;D &lt;lab&gt; "
         "<![CDATA[<b>]]></t:getIpResult></t:getIpResponse></e:Body></e:Envelope>",
         "getIp", true, u"R&D <lab> <b>", {}},
        {"empty result", Envelope("<getIpResponse xmlns=\"http://tempuri.org/\"><getIpResult xsi:nil=\"true\"/>"
                                  "</getIpResponse>"),
         "getIp", true, u"", {}},
        {"array of strings, laid out",
         Envelope("<getCountryCityByIpResponse xmlns=\"http://tempuri.org/\">\n  <getCountryCityByIpResult>\n"
                  "    <string>218.30.64.194</string>\n    <string> 陕西省西安市 电信 </string>\n"
                  "  </getCountryCityByIpResult>\n</getCountryCityByIpResponse>"),
         "getCountryCityByIp", true, u"", {u"218.30.64.194", u" 陕西省西安市 电信 "}},
        {"short array", Envelope("<getCountryCityByIpResponse xmlns=\"http://tempuri.org/\"><getCountryCityByIpResult>"
                                 "<string>1.2.3.4</string></getCountryCityByIpResult></getCountryCityByIpResponse>"),
         "getCountryCityByIp", true, u"", {u"1.2.3.4"}},
        {"strings of another namespace are not the array's",
         Envelope("<getCountryCityByIpResponse xmlns=\"http://tempuri.org/\"><getCountryCityByIpResult>"
                  "<string xmlns=\"urn:x\">a</string></getCountryCityByIpResult></getCountryCityByIpResponse>"),
         "getCountryCityByIp", true, u"", {}},
        {"fault", Envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>down</faultstring>"
                           "</soap:Fault>"),
         "getIp", false, u"", {}},
        {"response of another namespace",
         Envelope("<getIpResponse xmlns=\"urn:other\"><getIpResult>x</getIpResult></getIpResponse>"), "getIp", false,
         u"", {}},
        {"response of another operation",
         Envelope("<getCountryCityByIpResponse xmlns=\"http://tempuri.org/\"><getCountryCityByIpResult>x"
                  "</getCountryCityByIpResult></getCountryCityByIpResponse>"),
         "getIp", false, u"", {}},
        {"response without its result",
         Envelope("<getIpResponse xmlns=\"http://tempuri.org/\"><other>x</other></getIpResponse>"), "getIp", false, u"",
         {}},
        {"SOAP 1.2 envelope",
         Envelope("<getIpResponse xmlns=\"http://tempuri.org/\"><getIpResult>x</getIpResult></getIpResponse>",
                  "http://www.w3.org/2003/05/soap-envelope"),
         "getIp", false, u"", {}},
        {"no envelope", "<getIpResponse xmlns=\"http://tempuri.org/\"><getIpResult>x</getIpResult></getIpResponse>",
         "getIp", false, u"", {}},
        {"document type", "<!DOCTYPE e [<!ENTITY a \"x\">]>" +
                              Envelope("<getIpResponse xmlns=\"http://tempuri.org/\"><getIpResult>&a;</getIpResult>"
                                       "</getIpResponse>"),
         "getIp", false, u"", {}},
        {"cut short",
         Envelope("<getIpResponse xmlns=\"http://tempuri.org/\"><getIpResult>x</getIpResult>").substr(0, 150), "getIp",
         false, u"", {}},
        {"empty", "", "getIp", false, u"", {}},
        {"no XML", "\x01\xff<<&&", "getIp", false, u"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The namespace is the same for each row, so a reply from another service differs only in
        // its own text.
        SoapReply reply = ReadSoapReply(c.reply, kNs, c.operation);
        EXPECT_EQ(reply.ok, c.ok);
        // A refused reply makes no promise about its other members.
        if (!c.ok)
            continue;
        if (c.operation == "getIp")
            EXPECT_EQ(reply.result, c.result);
        else
            EXPECT_EQ(reply.strings, c.strings);
    }
}
