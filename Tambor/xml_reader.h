// The reader of the settings program's own XML file (the camera block
// list): load a file, select nodes under its root, step through them and
// read the text of a child of the current one. Texts are UTF-8.
#pragma once

#include "cstring.h"

#include <pugixml.hpp>
#include <string>

class CXmlReader {
public:
    // A client path (case-blind, "\" separators). False when the file is
    // missing, malformed or has no root element.
    bool Load(const CString& path);
    // An XPath query from the root element; true when it ran, even when it
    // found nothing.
    bool SelectNodes(const char* query);
    // The next selected node (after rewinding when reset), or a null node
    // at the end.
    pugi::xml_node NextNode(bool reset = false);
    // The text of the first node the query finds from the current node,
    // surrounding white space left out; empty when nothing matches.
    std::string GetChildText(const char* query);

private:
    pugi::xml_document m_document;
    pugi::xml_node m_root;
    pugi::xpath_node_set m_nodes;
    size_t m_next = 0;
    pugi::xml_node m_current;
};
