// The lines of the horn bars' page: horns, system broadcasts, manager,
// stage (gift), lucky and stage-info notices, each one HTML fragment built
// from one record's text, colour and font. No window: the bar appends what
// these return.
#pragma once

#include "horn_bar_host.h"
#include "logfont.h"

// The classic bar links in black, the new one in purple on a lilac page.
enum class HornBarLook { Classic, New };

// The text of a line and how it is written. A null style is 宋体 at 12 px.
struct HornLineInput {
    CString text;
    COLORREF colour = 0;
    const LOGFONTW* style = nullptr;
    // 3 small horn, 5 big horn (these get a head; 5 plays the sound), -1 a plain line.
    int kind = -1;
};

// The document the bar's pane starts with.
CString HornBarPageTemplate(HornBarLook look);

// The badge of a role word, as a full path: 1 with the path, 0 when the word
// earns none. shortId picks the VIP7 picture of the community's first
// thousand ids.
int GetHornBadgePath(const CString& appPath, DWORD role, CString& path, int shortId);
// Program folder + "Item\laba.gif".
CString GetHornIconPath(const CString& appPath);

CString BuildHornLine(const IHornBarHost& host, HornBarLook look, const HornLineInput& in, DWORD roomId,
                      DWORD senderRole, DWORD senderId);
CString BuildSystemLine(const IHornBarHost& host, const HornLineInput& in);
CString BuildManagerLine(const IHornBarHost& host, const HornLineInput& in);
CString BuildStageLine(const IHornBarHost& host, HornBarLook look, const HornLineInput& in, DWORD propId,
                       DWORD roomId);
CString BuildLuckyLine(const IHornBarHost& host, const HornLineInput& in);
CString BuildStageInfoLine(const IHornBarHost& host, const HornLineInput& in);

// Big horns ring when horn sounds are on.
void PlayHornSound(IHornBarHost& host, int kind);
