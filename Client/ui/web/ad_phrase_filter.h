// The advertising phrases that chat panes mask: six, in a fixed order, each
// replaced at every occurrence by "******". The list is a deployment setting
// (diy.ini [CHATFILTER] Phrase1 to Phrase6); a longer phrase stands before
// the bare name it contains, so that it is masked whole.
#pragma once

#include "cstring.h"

#include <array>

using AdPhraseList = std::array<CString, 6>;

// The deployment's list; keys left out keep the shipped phrase.
AdPhraseList LoadAdPhrases();
CString MaskAdPhrases(const CString& html, const AdPhraseList& phrases);
