/*
 * Builds the badge's tip: a fixed sentence at level 0, at the top level or when there are fewer
 * than two levels, otherwise one line per prop with the count still missing.
 */
#include "activity_text.h"

#include "format_text.h"

CString ActivityText(const ActivityProgress& p, const std::function<CString(long)>& propName)
{
    if (p.level == 0)
        return CString(u"点击查看互动详情！");
    if (p.level == p.topLevel && p.topLevel > 1)
        return CString(u"恭喜主播已经达成活动最高等级，点击查看活动详情!");
    if (p.topLevel < 2)
        return CString(u"点击查看互动详情！");
    // Level 1 reads thresholds[0]; a level beyond the list counts as threshold 0.
    const int threshold =
        p.level >= 1 && static_cast<size_t>(p.level) <= p.thresholds.size() ? p.thresholds[p.level - 1] : 0;
    std::u16string text = u"离下次升级\r\n";
    bool first = true;
    for (long id : p.propIds) {
        auto have = p.collected.find(id);
        // With a threshold of 20, a prop at 15 misses 5, one at 25 is clamped to 0, and one
        // without an entry misses all 20.
        int missing = have == p.collected.end() ? threshold : threshold - have->second;
        if (missing < 0)
            missing = 0;
        if (!first)
            text += u"\r\n";
        first = false;
        text += propName(id).str() + FormatText(u":%d", missing);
    }
    return CString(text);
}
