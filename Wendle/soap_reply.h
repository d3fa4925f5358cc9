// Reads the SOAP 1.1 reply of a location operation: the envelope's body must
// hold <operation>Response in the service's namespace with its
// <operation>Result; a fault, another element, a document type declaration
// or XML that does not parse make the reply unusable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SoapReply {
    bool ok = false;
    std::u16string result;               // the result's own text (a string result)
    std::vector<std::u16string> strings; // its <string> children (an array of strings)
};

SoapReply ReadSoapReply(std::string_view body, const std::string& ns, const std::string& operation);
