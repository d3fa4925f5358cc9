#include "ad_phrase_filter.h"

#include "settings_files.h"

namespace {

// The shipped list: two site names with their domains (the second once
// with a full-width colon), the bare names, and a bare domain.
const char16_t* const kShippedPhrases[6] = {
    u"乐播秀场lebo.example", u"星悦直播：xingyue.example", u"星悦直播xingyue.example",
    u"乐播秀场",             u"星悦直播",                   u"xingyue.example",
};

} // namespace

AdPhraseList LoadAdPhrases()
{
    AdPhraseList list;
    for (int i = 0; i < 6; ++i) {
        const CString key = FormatText(u"Phrase%d", i + 1);
        list[static_cast<size_t>(i)] = CSettingsFiles::GetIniString(u"diy.ini", u"CHATFILTER", key, kShippedPhrases[i]);
    }
    return list;
}

CString MaskAdPhrases(const CString& html, const AdPhraseList& phrases)
{
    CString text = html;
    for (const CString& phrase : phrases)
        if (!phrase.IsEmpty())
            text.Replace(phrase, u"******");
    return text;
}
