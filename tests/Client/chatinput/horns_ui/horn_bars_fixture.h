// A room window for the horn bars and the marquee: a plain parent that
// records what the bars ask of it.
#pragma once

#include "horn_bar_room.h"

#include "cwnd.h"
#include "global_data.h"
#include "paths.h"
#include "skin_manager.h"
#include "textconv.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

// Queries answer from the public fields, which a test sets beforehand; requests are stored in the
// order they arrive, or just counted, for checking afterwards.
class FakeHornRoom : public IHornBarRoom {
public:
    DWORD GetHornRoomId() const override { return roomId; }
    LONG GetHornRoomPartner() const override { return partner; }
    bool GetHornPropPicture(DWORD propId, CString& picture) const override
    {
        // For any other prop the picture is left untouched. The path names a skin picture rather
        // than one under Item.
        if (propId != 2067)
            return false;
        picture = u"Skins\\CorvixClient\\Main\\hornbar_stage_msg.gif";
        return true;
    }
    void ShowHornGift(const BYTE (&)[68]) override { ++gifts; }
    void ShowHornSystemText(const CString& text) override { texts.push_back(WideToUtf8(text.str())); }
    LONG GetHornMicUserId() const override { return micUser; }
    void OpenHornDialog(bool newStyle) override { dialogs.push_back(newStyle); }
    void SetHornClockTime(long long time) override { clockTimes.push_back(time); }

    DWORD roomId = 100;
    LONG partner = 0;
    LONG micUser = 0;
    int gifts = 0;
    std::vector<std::string> texts;
    std::vector<bool> dialogs;
    std::vector<long long> clockTimes;
};

// Puts the shared globals into a known state, so that values left by an earlier test do not carry
// over. The program path is set first, because the skin manager's files are looked up after it.
inline void SetUpProgram()
{
    // The empty u"" makes the joined literal UTF-16, so OSTREL_PROGRAM_DIR has to be a plain
    // string literal.
    SetAppPathOverride(u"" OSTREL_PROGRAM_DIR);
    g_SkinManager.CreateFonts();
    g_SkinManager.SetDefaultTheme();
    g_SkinManager.ReloadSkinBitmaps();
    g_GlobalData.CurrentUser = {};
    g_GlobalData.CurrentUser.userId = 77;
    g_GlobalData.NoGame = 0;
    g_GlobalData.NoHornSound = 1;
    g_GlobalData.PartnerSiteCount = 0;
}

// A horn chat record (sub-kind, text from 100).
inline std::vector<BYTE> HornChat(WORD subKind, const std::u16string& text, COLORREF colour = 0x0000FF)
{
    // The buffer has a fixed size and the copy below has no check of its own, so a text may have
    // at most 461 units: 100 + 922 + 2 for the terminator makes 1024.
    std::vector<BYTE> record(1024, 0);
    std::memcpy(record.data(), &subKind, 2);
    // Counts the used part only, terminator included: three characters give 100 + 6 + 2 = 108, not
    // 1024.
    const WORD length = static_cast<WORD>(100 + text.size() * 2 + 2);
    std::memcpy(record.data() + 2, &length, 2);
    std::memcpy(record.data() + 4, &colour, 4);
    std::memcpy(record.data() + 100, text.data(), text.size() * 2);
    return record;
}

// A siege result (after the kind-260 record's first four bytes).
inline std::vector<BYTE> SiegeRecord(DWORD general, const std::u16string& generalName, DWORD wife,
                                     const std::u16string& wifeName)
{
    std::vector<BYTE> record(68, 0);
    // The general's name has to come first, since the names carry no label and are told apart by
    // their order alone.
    for (const std::u16string* name : {&generalName, &wifeName}) {
        const DWORD bytes = static_cast<DWORD>(name->size() * 2);
        const size_t at = record.size();
        record.resize(at + 4 + bytes);
        std::memcpy(record.data() + at, &bytes, 4);
        std::memcpy(record.data() + at + 4, name->data(), bytes);
    }
    // Everything after the 68-byte head: two names of two characters each give 2 * (4 + 4) = 16.
    const SHORT tail = static_cast<SHORT>(record.size() - 68);
    const DWORD cavalry = 300, time = 1418000000;
    std::memcpy(record.data() + 2, &tail, 2);
    std::memcpy(record.data() + 4, &general, 4);
    std::memcpy(record.data() + 8, &wife, 4);
    std::memcpy(record.data() + 24, &cavalry, 4);
    std::memcpy(record.data() + 48, &time, 4);
    return record;
}
