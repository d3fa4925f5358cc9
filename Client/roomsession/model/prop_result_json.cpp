/*
 * Converts the server's JSON replies about packages and props into fixed-size records. Text that
 * does not parse, or whose root is not an object, gives no result. Beyond that the readers are
 * lenient: a missing or mistyped field becomes 0 or empty text, a missing list becomes an empty
 * one, and list elements that are not objects are skipped. Callers therefore cannot tell an absent
 * number from a real 0.
 */
#include "prop_result_json.h"

#include "cstring.h"
#include "format_text.h"
#include "textconv.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>

namespace {

using rapidjson::Value;

std::optional<rapidjson::Document> Parse(std::string_view json)
{
    rapidjson::Document document;
    document.Parse(json.data(), json.size());
    // The root must be an object because the FindMember calls that follow are only valid on one.
    if (document.HasParseError() || !document.IsObject())
        return std::nullopt;
    return document;
}

// Integers above the signed range keep their bit pattern, so a caller can cast them back to
// unsigned. A number written with a fraction, even 12.0, yields 0. Quoted text is read up to the
// first non-digit: "12abc" gives 12 and "" gives 0.
long long Int(const Value& object, const char* name)
{
    auto it = object.FindMember(name);
    if (it == object.MemberEnd())
        return 0;
    if (it->value.IsInt64())
        return it->value.GetInt64();
    if (it->value.IsUint64())
        return static_cast<long long>(it->value.GetUint64());
    if (it->value.IsString()) // some servers quote their numbers
        return std::strtoll(it->value.GetString(), nullptr, 10);
    return 0;
}

// Keeps the low 32 bits only; 4294967297 becomes 1.
LONG Int32(const Value& object, const char* name) { return static_cast<LONG>(Int(object, name)); }

// The view points into the parsed document and must not outlive it; callers convert it at once.
std::string_view Text(const Value& object, const char* name)
{
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString())
        return {};
    return {it->value.GetString(), it->value.GetStringLength()};
}

template <size_t N>
void CopyCut(WCHAR (&field)[N], std::u16string_view text)
{
    // Leaves one unit for the terminator, so a field of 32 takes at most 31 UTF-16 units.
    const size_t count = std::min(text.size(), N - 1);
    std::copy_n(text.data(), count, field);
    field[count] = 0;
}

const Value* Array(const Value& object, const char* name)
{
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

} // namespace

std::optional<PackageResult> ReadPackageResult(std::string_view json)
{
    auto document = Parse(json);
    if (!document)
        return std::nullopt;
    const Value& d = *document;
    PackageResult r{};
    r.errorno = Int32(d, "errorno");
    r.userid = Int32(d, "userid");
    r.packageid = Int32(d, "packageid");
    r.touserid = Int32(d, "touserid");
    r.realpackagenum = Int32(d, "realpackagenum");
    r.packagenumleft = Int32(d, "packagenumleft");
    r.valuerealpresent = Int32(d, "valuerealpresent");
    r.valueresult = Int32(d, "valueresult");
    r.valueflag = Int32(d, "valueflag");
    r.opflag = Int32(d, "opflag");
    // Totals can exceed 32 bits and are stored as two halves: 4294967301 becomes low 5, high 1.
    // When rejoining them, the low half must be treated as unsigned, since it can look negative.
    const auto allpoint = static_cast<unsigned long long>(Int(d, "allpoint"));
    const auto allscore = static_cast<unsigned long long>(Int(d, "allscore"));
    r.allpointLow = static_cast<LONG>(allpoint & 0xFFFFFFFFu);
    r.allpointHigh = static_cast<LONG>(allpoint >> 32);
    r.allscoreLow = static_cast<LONG>(allscore & 0xFFFFFFFFu);
    r.allscoreHigh = static_cast<LONG>(allscore >> 32);
    r.sendhide = Int32(d, "sendhide");
    r.recvhide = Int32(d, "recvhide");
    auto win = d.FindMember("wininfo");
    if (win != d.MemberEnd() && win->value.IsObject()) {
        const Value& w = win->value;
        // Tells a reply with a win block of zeros from one without the block, where the flag and
        // the amounts stay 0 from the initialisation.
        r.hasWinInfo = 1;
        r.money10times = Int32(w, "money10times");
        r.money50times = Int32(w, "money50times");
        r.money500times = Int32(w, "money500times");
        r.money10win = Int32(w, "money10win");
        r.money50win = Int32(w, "money50win");
        r.money500win = Int32(w, "money500win");
    }
    return r;
}

std::optional<PackageCount> ReadPackageCount(std::string_view json)
{
    auto document = Parse(json);
    if (!document)
        return std::nullopt;
    return PackageCount{Int32(*document, "userid"), Int32(*document, "ID"), Int32(*document, "NUM")};
}

std::optional<std::vector<PropCategory>> ReadPropCategories(std::string_view json)
{
    auto document = Parse(json);
    if (!document)
        return std::nullopt;
    std::vector<PropCategory> categories;
    if (const Value* list = Array(*document, "CATEGORY")) {
        for (const Value& e : list->GetArray()) {
            if (!e.IsObject())
                continue;
            PropCategory c{};
            c.Index = Int32(e, "ORDERID");
            c.ID = Int32(e, "ID");
            // Category names are decoded as UTF-8, whereas ReadPropChunk decodes its names and
            // units as ANSI; swapping the two would garble non-ASCII text.
            CopyCut(c.Name, Utf8ToWide(Text(e, "NAME")));
            categories.push_back(c);
        }
    }
    return categories;
}

// The own-partner test comes first, so room kind 11 changes the folder only for another partner's
// props. Partner 7 in a room of another kind gives Item7\.
CString PropItemFolder(LONG partner, LONG ownPartner, LONG roomKind)
{
    if (partner == 0 || partner == ownPartner)
        return u"Item\\";
    if (roomKind == 11)
        return u"Item_KTV\\";
    return FormatText(u"Item%d\\", partner);
}

std::optional<std::vector<PropInfo>> ReadPropChunk(std::string_view json, const CString& folder)
{
    auto document = Parse(json);
    if (!document)
        return std::nullopt;
    std::vector<PropInfo> props;
    if (const Value* list = Array(*document, "STAGEINFO")) {
        for (const Value& e : list->GetArray()) {
            if (!e.IsObject())
                continue;
            PropInfo p{};
            p.ID = Int32(e, "ID");
            CopyCut(p.Name, AnsiToWide(Text(e, "NAME")));
            CopyCut(p.UNIT, AnsiToWide(Text(e, "UNIT")));
            p.category = Int32(e, "CATEGORY");
            p.PRICEDOT = Int32(e, "PRICEDOT");
            p.PRICEOLD = Int32(e, "PRICEOLD");
            p.RECVDOT = Int32(e, "RECVDOT");
            p.RECV = Int32(e, "RECV");
            p.ModifyTime = Int32(e, "LASTMODIFYTIME");
            p.Lucky = Int32(e, "LUCKY");
            p.PRICECOIN = Int32(e, "PRICECOIN");
            p.SHOWSEC = Int32(e, "SHOWSEC");
            CopyCut(p.PICPATH, (folder + CString(FormatText(u"%d_6.png", p.ID))).str());
            CopyCut(p.GIFPATH, (folder + CString(FormatText(u"%d_1.gif", p.ID))).str());
            // Otherwise SWFPATH stays empty from the initialisation. Going through Int also
            // accepts a quoted "1".
            if (Int(e, "HASSWF") == 1)
                CopyCut(p.SWFPATH, (folder + CString(FormatText(u"%d.swf", p.ID))).str());
            props.push_back(p);
        }
    }
    return props;
}
