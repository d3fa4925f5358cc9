// The XML files of the program folder: read whole, written in UTF-8 with the
// XML declaration and one tab per level of indentation.
#pragma once

#include "cstring.h"

#include <pugixml.hpp>
#include <string>
#include <string_view>

// False when the file is missing or does not parse.
bool LoadXmlFile(const CString& path, pugi::xml_document& document);
bool ParseXml(std::string_view bytes, pugi::xml_document& document);

// The document as the client writes its XML files.
std::string XmlText(const pugi::xml_document& document);

// Writes XmlText over the file (full path), creating its folder. A file
// there that does not parse is first kept aside as "<name>.damaged", so a
// damaged file never stops a save and is never silently lost.
bool SaveXmlFile(const CString& path, const std::string& text);

// Attribute and element texts of the client's UTF-16 fields.
std::string XmlUtf8(const char16_t* text, size_t capacity);
CString XmlWide(const char* text);
