/*
 * Decodes JSON bodies into fixed records. Parse yields a document or nothing, and Member, Number,
 * Int and Text read single fields, giving 0 or an empty text for a missing or mistyped one. A
 * decoder returns none when the body does not parse or its outermost type is wrong, so callers can
 * tell that from an empty list.
 */
#include "json_replies.h"

#include "text_fields.h"

#include <rapidjson/document.h>

#include <limits>
#include <string_view>

namespace {

using rapidjson::Value;

// The size is passed along because the body need not end in a NUL. Values and texts read later
// point into the returned document, which must outlive them.
std::optional<rapidjson::Document> Parse(const BYTE* body, size_t size)
{
    if (!body || size == 0)
        return std::nullopt;
    rapidjson::Document doc;
    // Iterative, so that deep nesting from a server cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(body), size);
    if (doc.HasParseError())
        return std::nullopt;
    return std::optional<rapidjson::Document>(std::move(doc));
}

// FindMember needs an object, so callers test IsObject before they read any field.
const Value* Member(const Value& object, const char* key)
{
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Any JSON number, cut to 64 bits; other types give 0.
LONGLONG Number(const Value& object, const char* key)
{
    const Value* v = Member(object, key);
    if (!v || !v->IsNumber())
        return 0;
    if (v->IsInt64())
        return v->GetInt64();
    // Values above the signed range wrap: 18446744073709551615 becomes -1.
    if (v->IsUint64())
        return static_cast<LONGLONG>(v->GetUint64());
    double d = v->GetDouble();
    // Casting a double outside the range is undefined, so such values give 0, as 1e30 does. The
    // test is written as a negation so that NaN fails it too. 3.9 is cut to 3.
    if (!(d > static_cast<double>(std::numeric_limits<LONGLONG>::min()) &&
          d < static_cast<double>(std::numeric_limits<LONGLONG>::max())))
        return 0;
    return static_cast<LONGLONG>(d);
}

// Keeps the low 32 bits of the number: 4294967297 gives 1.
LONG Int(const Value& object, const char* key) { return static_cast<LONG>(Number(object, key)); }

std::string_view Text(const Value& object, const char* key)
{
    const Value* v = Member(object, key);
    if (!v || !v->IsString())
        return {};
    // The view borrows from the document and takes the stored length, so a NUL inside the text
    // does not shorten it here.
    return {v->GetString(), v->GetStringLength()};
}

PackageRecord Package(const Value& e)
{
    PackageRecord p{};
    // An element that is no object still yields a zeroed record, so the list keeps the length and
    // order of the array.
    if (!e.IsObject())
        return p;
    p.packageId = Int(e, "packageid");
    p.packageInfo = Int(e, "packageinfo");
    p.packageTypeInfo = Int(e, "packagetypeinfo");
    p.packageUseInfo = Int(e, "packageuseinfo");
    p.useUserFlag = Int(e, "useuserflag");
    p.giftId = Int(e, "giftid");
    p.orderNum = Int(e, "ordernum");
    Utf8ToWideField(p.name, Text(e, "packagename"));
    Utf8ToWideField(p.context, Text(e, "packagecontext"));
    Utf8ToWideField(p.picture, Text(e, "packagepic"));
    p.modifyTime = Number(e, "modifytime");
    return p;
}

} // namespace

std::optional<std::vector<PackageRecord>> DecodePackages(const BYTE* body, size_t size)
{
    auto doc = Parse(body, size);
    if (!doc || !doc->IsArray())
        return std::nullopt;
    std::vector<PackageRecord> packages;
    packages.reserve(doc->Size());
    for (const Value& e : doc->GetArray())
        packages.push_back(Package(e));
    return packages;
}

std::optional<std::vector<AccountStreamItem>> DecodeAccountStream(const BYTE* body, size_t size)
{
    auto doc = Parse(body, size);
    if (!doc || !doc->IsObject())
        return std::nullopt;
    std::vector<AccountStreamItem> items;
    // A missing errorno reads as 0 and goes on. A non-zero one gives an empty list, not none, so
    // OnAccountFrame still notifies with a count of 0.
    if (Number(*doc, "errorno") != 0)
        return items;
    const Value* info = Member(*doc, "info");
    if (!info || !info->IsArray())
        return items;
    for (const Value& e : info->GetArray()) {
        AccountStreamItem item{};
        // Elements of another type are kept as zeroed items, as with the packages.
        if (e.IsObject()) {
            item.id = Int(e, "ID");
            item.num = Int(e, "NUM");
        }
        items.push_back(item);
    }
    return items;
}

std::optional<ActivityRecord> DecodeActivity(const BYTE* body, size_t size)
{
    auto doc = Parse(body, size);
    if (!doc || !doc->IsObject())
        return std::nullopt;
    const Value& o = *doc;
    ActivityRecord a{};
    a.id = Int(o, "id");
    Utf8ToWideField(a.flash, Text(o, "flash"));
    Utf8ToWideField(a.effectFlash, Text(o, "effectflash"));
    a.isActive = Int(o, "isactive");
    a.createTime = Number(o, "createtime");
    a.effectSec = Int(o, "effectsec");
    a.swfWidth = Int(o, "swfwidth");
    a.swfHeight = Int(o, "swfheight");
    a.maxLevel = Int(o, "maxlevel");
    // Stored through RawToField, without the UTF-16 conversion that the two flash texts go
    // through; need_stage_count is handled alike.
    RawToField(a.gameStageId, Text(o, "game_stage_id"));
    a.gameLevel = Int(o, "game_level");
    RawToField(a.needStageCount, Text(o, "need_stage_count"));
    return a;
}
