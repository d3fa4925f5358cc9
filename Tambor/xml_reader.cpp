/*
 * Steps through an XML file with a cursor. Load sets the root, SelectNodes fills the result set
 * from it, NextNode makes one result current and GetChildText reads below that, so the calls go in
 * this order. A bad query ends in false or an empty text, not in an exception.
 */
#include "xml_reader.h"

#include "xml_file.h"

namespace {

// All the text inside a node, as a document's text reads.
void AppendText(const pugi::xml_node& node, std::string& text)
{
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            AppendText(child, text);
    }
}

std::string Trimmed(const std::string& text)
{
    const char* space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace

bool CXmlReader::Load(const CString& path)
{
    // These handles point into the document, so they are cleared before it is loaded again.
    m_nodes = {};
    m_next = 0;
    m_current = {};
    m_root = {};
    if (!LoadXmlFile(path, m_document))
        return false;
    m_root = m_document.document_element();
    return !m_root.empty();
}

bool CXmlReader::SelectNodes(const char* query)
{
    m_nodes = {};
    m_next = 0;
    if (m_root.empty())
        return false;
    try {
        m_nodes = m_root.select_nodes(query);
    } catch (const pugi::xpath_exception&) {
        return false;
    }
    return true;
}

pugi::xml_node CXmlReader::NextNode(bool reset)
{
    if (reset)
        m_next = 0;
    // At the end m_next stops growing, so further calls keep giving the null node until a reset or
    // a new query.
    m_current = m_next < m_nodes.size() ? m_nodes[m_next++].node() : pugi::xml_node();
    return m_current;
}

std::string CXmlReader::GetChildText(const char* query)
{
    if (m_current.empty())
        return {};
    pugi::xpath_node found;
    try {
        found = m_current.select_node(query);
    } catch (const pugi::xpath_exception&) {
        return {};
    }
    std::string text;
    // An element gives the joined text of its descendants, an attribute its value.
    if (found.node())
        AppendText(found.node(), text);
    else if (found.attribute())
        text = found.attribute().value();
    return Trimmed(text);
}
