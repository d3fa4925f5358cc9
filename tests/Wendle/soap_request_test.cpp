/*
 * Pins down the text of a SOAP 1.1 request and of its action header, then checks the escaping of
 * values placed into it.
 */
#include "soap_request.h"

#include <gtest/gtest.h>

TEST(SoapRequest, IsTheDocumentLiteralEnvelopeOfTheOperation)
{
    // Compared as a whole, so a change in spacing or attribute order fails too.
    EXPECT_EQ(SoapRequestBody("http://tempuri.org/", "getIp", "IP", u"61.135.169.121"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
              "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""
              " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
              " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
              "<soap:Body><getIp xmlns=\"http://tempuri.org/\"><IP>61.135.169.121</IP></getIp></soap:Body>"
              "</soap:Envelope>");
    // The double quotes are part of the header value.
    EXPECT_EQ(SoapAction("http://tempuri.org/", "getIp"), "\"http://tempuri.org/getIp\"");
}

TEST(SoapRequest, EscapesTheValueAndTheNamespace)
{
    std::string body = SoapRequestBody("urn:a&b\"", "getCountryCityByIp", "theIpAddress", u"1<2>&'\"北京");
    // The namespace stands in a quoted attribute, where a bare quote would end it early.
    EXPECT_NE(body.find("<getCountryCityByIp xmlns=\"urn:a&amp;b&quot;\">"), std::string::npos) << body;
    // The two Chinese characters go in as UTF-16 and must come out as six UTF-8 bytes.
    EXPECT_NE(body.find("<theIpAddress>1&lt;2&gt;&amp;&apos;&quot;\xE5\x8C\x97\xE4\xBA\xAC</theIpAddress>"),
              std::string::npos)
        << body;
}
