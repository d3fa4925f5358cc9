// The SOAP 1.1 request of a location operation, in the document/literal form
// of such services: one element named after the operation, in the service's
// namespace, holding one string parameter.
#pragma once

#include <string>
#include <string_view>

// Text escaped for XML content and attribute values.
std::string XmlEscape(std::string_view text);

// The whole request body, UTF-8.
std::string SoapRequestBody(const std::string& ns, const std::string& operation, const std::string& parameter,
                            std::u16string_view value);

// The SOAPAction header value: the namespace followed by the operation, in
// double quotes.
std::string SoapAction(const std::string& ns, const std::string& operation);
