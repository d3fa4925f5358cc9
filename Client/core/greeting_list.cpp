/*
 * Keeps greetings as a plain list of entries and converts it to and from XML text. ReadEntry and
 * WriteEntry handle one GREETING element in opposite directions and share the byte-field table and
 * the height clamp, so a change to an element belongs in both. The setters look a room up through
 * FindFirst and append an entry only when it finds none, so repeated ids come from the XML or from
 * direct use of the public vector.
 */
#include "greeting_list.h"

#include "xml_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr int kMaxFontHeight = 32;

struct ByteField {
    const char* element;
    BYTE LOGFONTW::*member;
};
// Both directions walk this table, which keeps element name and font member paired. The names are
// part of the file format: with another spelling of UNDERSTAND, lfUnderline would read as 0 from
// existing files.
const ByteField kByteFields[] = {
    {"ITALIC", &LOGFONTW::lfItalic},
    {"UNDERSTAND", &LOGFONTW::lfUnderline},
    {"STRIKEOUT", &LOGFONTW::lfStrikeOut},
    {"CHARSET", &LOGFONTW::lfCharSet},
};

// LOGFONTW takes a negative height as character height and a positive one as cell height, so the
// sign is kept: -48 becomes -32 and 48 becomes 32.
int ClampHeight(int height)
{
    return std::clamp(height, -kMaxFontHeight, kMaxFontHeight);
}

GreetingEntry ReadEntry(const pugi::xml_node& node)
{
    GreetingEntry entry;
    // pugixml yields 0 or an empty string for a missing element, so an incomplete GREETING still
    // becomes an entry.
    entry.roomId = node.child("ROOMID").text().as_int();
    entry.format.color = static_cast<COLORREF>(node.child("COLOR").text().as_int());
    LOGFONTW& font = entry.format.font;
    font.lfHeight = ClampHeight(node.child("HEIGHT").text().as_int());
    font.lfWidth = node.child("WIDTH").text().as_int();
    for (const ByteField& field : kByteFields) {
        const int value = node.child(field.element).text().as_int();
        // A bare cast would keep only the low eight bits and turn 300 into 44; values outside a
        // byte become 0 instead.
        font.*field.member = value >= 0 && value <= 0xFF ? static_cast<BYTE>(value) : 0;
    }
    WideCopy(font.lfFaceName, LF_FACESIZE, XmlWide(node.child("FACENAME").text().as_string()));
    entry.text = XmlWide(node.child("TEXT").text().as_string());
    return entry;
}

void WriteEntry(pugi::xml_node node, const GreetingEntry& entry)
{
    const LOGFONTW& font = entry.format.font;
    node.append_child("ROOMID").text().set(static_cast<int>(entry.roomId));
    node.append_child("COLOR").text().set(static_cast<int>(entry.format.color));
    node.append_child("HEIGHT").text().set(ClampHeight(font.lfHeight));
    node.append_child("WIDTH").text().set(static_cast<int>(font.lfWidth));
    for (const ByteField& field : kByteFields)
        node.append_child(field.element).text().set(static_cast<int>(font.*field.member));
    node.append_child("FACENAME").text().set(XmlUtf8(font.lfFaceName, LF_FACESIZE).c_str());
    node.append_child("TEXT").text().set(XmlUtf8(entry.text, entry.text.GetLength()).c_str());
}

} // namespace

CString CGreetingList::GetGreetingText(LONG roomId) const
{
    for (const GreetingEntry& entry : Greetings)
        if (entry.roomId == roomId)
            return entry.text;
    return CString();
}

void CGreetingList::GetGreetingFormat(TextFormat& format, LONG roomId) const
{
    std::memset(&format, 0, sizeof format);
    for (const GreetingEntry& entry : Greetings)
        if (entry.roomId == roomId)
            format = entry.format;
}

// Points into the vector, so the result is good only until the list grows or is cleared; the
// setters use it at once.
GreetingEntry* CGreetingList::FindFirst(LONG roomId)
{
    auto it = std::find_if(Greetings.begin(), Greetings.end(),
                           [roomId](const GreetingEntry& entry) { return entry.roomId == roomId; });
    return it == Greetings.end() ? nullptr : &*it;
}

void CGreetingList::SetGreetingText(const CString& text, LONG roomId)
{
    if (GreetingEntry* entry = FindFirst(roomId))
        entry->text = text;
    else
        Greetings.push_back({roomId, {}, text});
}

void CGreetingList::SetGreetingFormat(const TextFormat& format, LONG roomId)
{
    if (GreetingEntry* entry = FindFirst(roomId))
        entry->format = format;
    else
        Greetings.push_back({roomId, format, CString()});
}

bool CGreetingList::ReadGreetings(std::string_view xml)
{
    Greetings.clear();
    pugi::xml_document document;
    if (!ParseXml(xml, document))
        return false;
    // Without a GREETINGS root pugixml gives a null node with no children: the list stays empty
    // and the result is still true.
    for (pugi::xml_node node : document.child("GREETINGS").children("GREETING"))
        Greetings.push_back(ReadEntry(node));
    return true;
}

std::string CGreetingList::GreetingsXml() const
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("GREETINGS");
    for (const GreetingEntry& entry : Greetings)
        WriteEntry(root.append_child("GREETING"), entry);
    return XmlText(document);
}
