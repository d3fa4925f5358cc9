// Which picture stands behind a cell code, the name colour it leaves, and
// which cells the 300-ms tick redraws. The painter draws what this names.
#pragma once

#include "user_cell_codes.h"

#include <vector>

struct BadgeAnimationRef {
    enum Kind { None, SkinGif, HostLevelGif, EventLogo, WealthGif } kind = None;
    const char16_t* file = nullptr; // SkinGif
    int n = 0;                      // host level 11-31, event logo 1-8, wealth level 1-26

    bool operator==(const BadgeAnimationRef& other) const
    {
        return kind == other.kind && n == other.n && CString(file) == CString(other.file);
    }
};
// The animation of a badge code (rank codes and mapped tag codes); None else.
BadgeAnimationRef AnimationOfCode(int code);

enum class NameColour { Unchanged, Highlight, Grey, Black };

struct BadgeCell {
    enum Kind { Nothing, BadgeImage, RedVip, PurpleVip, HostLevelImage, Animation } kind = Nothing;
    int index = 0; // badge image index, host level
    BadgeAnimationRef animation;
    NameColour colour = NameColour::Unchanged;
};
BadgeCell RankCell(int code, UserListKind kind);
BadgeCell TagCell(int code);

// The tick redraws only these: an animated rank cell, an animated tag cell.
bool IsAnimatedRankCell(int code, UserListKind kind);
bool IsAnimatedTagCell(int code);

// One frame of a badge animation as the canvases compose it.
struct BadgeFrame {
    int left = 0, top = 0, width = 0, height = 0;
    int disposal = 0; // 2: back to the background, 3: back to what was under it
};

// The shared frame counter of one animation. Advance() says what to undo on
// both canvases before the next frame is drawn.
class CBadgeAnimationClock {
public:
    struct Undo {
        enum Kind { Nothing, FillBackground, RestoreSaved } kind = Nothing;
        BadgeFrame area;
        bool clearCanvases = false; // wrapped to frame 0: both canvases to their backgrounds
    };

    explicit CBadgeAnimationClock(std::vector<BadgeFrame> frames) : m_frames(std::move(frames)) {}
    int CurrentFrame() const { return m_current; }
    int FrameCount() const { return static_cast<int>(m_frames.size()); }
    // Frame 0 unless badges animate.
    int FrameToDraw(bool animate) const { return animate ? m_current : 0; }
    bool SavesUnderFrame(int frame) const;
    Undo Advance();

private:
    std::vector<BadgeFrame> m_frames;
    int m_current = 0;
};
