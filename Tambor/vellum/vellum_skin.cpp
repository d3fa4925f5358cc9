/*
 * Parses an XML file of component skins into a map keyed by type and name, and hands out copies of
 * its records. LoadSkin joins each picture to the folder it is given or, failing that, to the one
 * shared through SetSkinPath, which then has to be set before the load. Lookups afterwards use the
 * map alone.
 */
#include "vellum_skin.h"

#include "paths.h"
#include "textconv.h"

#include <pugixml.hpp>

#include <cstdlib>

namespace vellum {
namespace {

CString g_skinPath;

COLORREF ParseColour(const char* text, COLORREF fallback)
{
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    unsigned long rgb = std::strtoul(text, &end, 16);
    // Trailing characters or a value above FFFFFF give the fallback; 0F4275 becomes RGB(0x0F,
    // 0x42, 0x75).
    if (*end || rgb > 0xFFFFFF)
        return fallback;
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace

void CAppSysOperation::SetSkinPath(LPCWSTR folder) { g_skinPath = folder ? folder : u""; }

CString CAppSysOperation::GetSkinPath() { return g_skinPath; }

BOOL CSkinConfContext::LoadSkin(LPCWSTR file, LPCWSTR skinFolder)
{
    if (!file)
        return FALSE;
    pugi::xml_document doc;
    if (!doc.load_file(NativePath(CString(file)).c_str()))
        return FALSE;
    pugi::xml_node root = doc.document_element();
    if (!root)
        return FALSE;
    CString folder = skinFolder && *skinFolder ? CString(skinFolder) : g_skinPath;
    m_components.clear();
    for (pugi::xml_node node : root.children("Component")) {
        std::string name = node.attribute("name").as_string();
        const char* picture = node.attribute("picture").as_string();
        if (name.empty() || !*picture)
            continue;
        SkinComponentConf conf;
        conf.picture = folder + CString(Utf8ToWide(picture).c_str());
        conf.rows = node.attribute("rows").as_int(0);
        conf.text = ParseColour(node.attribute("text").as_string(), conf.text);
        // Falls back to the text colour just read, so a component without hoverText keeps its own
        // colour under the pointer.
        conf.hoverText = ParseColour(node.attribute("hoverText").as_string(), conf.text);
        conf.disabledText = ParseColour(node.attribute("disabledText").as_string(), conf.disabledText);
        conf.back = ParseColour(node.attribute("back").as_string(), conf.back);
        conf.frame = ParseColour(node.attribute("frame").as_string(), conf.frame);
        // A later component of the same type and name replaces the earlier one.
        m_components[{node.attribute("type").as_int(0), name}] = conf;
    }
    return TRUE;
}

BOOL CSkinConfContext::GetComponentSkinConf(int, int type, LPCWSTR name, SkinComponentConf* conf) const
{
    if (!conf)
        return FALSE;
    *conf = SkinComponentConf();
    // The record is already reset here, so a FALSE from this point leaves it empty.
    if (!name)
        return FALSE;
    auto it = m_components.find({type, WideToUtf8(std::u16string_view(name))});
    if (it == m_components.end())
        return FALSE;
    *conf = it->second;
    return TRUE;
}

} // namespace vellum
