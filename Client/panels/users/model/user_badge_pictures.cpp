/*
 * Turns rank and tag codes into a description of a list cell: a still image, a VIP badge or an
 * animation, with the colour it gives the name. RankCell and TagCell choose the cell and take
 * their animations from AnimationOfCode, while the IsAnimated functions tell the tick which cells
 * to redraw. CBadgeAnimationClock stands apart: it counts through one animation's frames and says
 * how the frame just shown is undone.
 */
#include "user_badge_pictures.h"

namespace {

BadgeAnimationRef Gif(const char16_t* file) { return BadgeAnimationRef{BadgeAnimationRef::SkinGif, file, 0}; }

BadgeCell Animated(int code, NameColour colour)
{
    BadgeCell cell;
    cell.kind = BadgeCell::Animation;
    cell.animation = AnimationOfCode(code);
    cell.colour = colour;
    return cell;
}

BadgeCell Image(int index, NameColour colour)
{
    BadgeCell cell;
    cell.kind = BadgeCell::BadgeImage;
    cell.index = index;
    cell.colour = colour;
    return cell;
}

// Having a GIF in AnimationOfCode is not enough to count here: code 7 has one, yet RankCell shows
// it as a still image.
bool IsAnimatedRankCode(int code)
{
    return (code >= 3 && code <= 6) || code == 8 || (code >= 12 && code <= 16) || code == 19 ||
           (code >= 27 && code <= 29) || (code >= 111 && code <= 131) || (code >= 201 && code <= 208);
}

// Tag pairs and the animation each shows.
int TagAnimation(int code)
{
    // The results are codes for AnimationOfCode, not tag codes: tag 19 gives 7, which is
    // SuperManager.gif. 0 means no animation.
    switch (code) {
    case 6: case 21: return 35;
    case 19: case 20: return 7;
    case 28: case 29: return 6;
    case 30: case 31: return 30;
    case 32: case 33: return 32;
    case 34: case 35: return 34;
    case 36: case 37: return 36;
    }
    return 0;
}

} // namespace

BadgeAnimationRef AnimationOfCode(int code)
{
    switch (code) {
    case 3: return Gif(u"RedCap.gif");
    case 4: return Gif(u"PurpleCap.gif");
    case 5: return Gif(u"SuperCap.gif");
    case 6: return Gif(u"KingCap.gif");
    case 7: return Gif(u"SuperManager.gif");
    case 8: return Gif(u"seller.gif");
    case 12: return Gif(u"star1speaker.gif");
    case 13: return Gif(u"star2speaker.gif");
    case 14: return Gif(u"star3speaker.gif");
    case 15: return Gif(u"star4speaker.gif");
    case 16: return Gif(u"star5speaker.gif");
    case 27: return Gif(u"starsuperspeaker.gif");
    case 28: return Gif(u"starsuperspeakerex.gif");
    case 29: return Gif(u"GlodVip.gif");
    case 30: return Gif(u"fightwinneruser.gif");
    case 32: return Gif(u"fightwifeuser.gif");
    case 34: return Gif(u"SmashEggSuperManGif.gif");
    case 35: return Gif(u"sysMgr.gif");
    case 36: return Gif(u"SuperManagerPlus.gif");
    case 502: return Gif(u"NewUser.gif");
    }
    // Code 111 becomes host level 11 and code 131 level 31.
    if (code >= 111 && code <= 131)
        return BadgeAnimationRef{BadgeAnimationRef::HostLevelGif, nullptr, code - 100};
    if (code >= 201 && code <= 208)
        return BadgeAnimationRef{BadgeAnimationRef::EventLogo, nullptr, code - 200};
    return BadgeAnimationRef{};
}

// The first matching test decides. An unknown code gives an empty cell and leaves the name colour
// alone.
BadgeCell RankCell(int code, UserListKind kind)
{
    if (code == -1)
        return Image(21, NameColour::Unchanged);
    if (code == 1 || code == 2) {
        BadgeCell cell;
        cell.kind = code == 1 ? BadgeCell::RedVip : BadgeCell::PurpleVip;
        cell.colour = NameColour::Highlight;
        return cell;
    }
    // Levels 1 to 10 are still images, so code 105 gives index 5; from code 111 on they are
    // animated.
    if (code >= 101 && code <= 110) {
        BadgeCell cell;
        cell.kind = BadgeCell::HostLevelImage;
        cell.index = code - 100;
        cell.colour = NameColour::Highlight;
        return cell;
    }
    if (IsAnimatedRankCode(code))
        return Animated(code, code == 19 ? NameColour::Grey : NameColour::Highlight);
    // The image index is one below the code: code 18 shows image 17.
    if (code == 7 || code == 11 || code == 17 || code == 18)
        return Image(code - 1, NameColour::Highlight);
    if (code == 26)
        return Image(20, NameColour::Unchanged);
    // Only the New list has a picture for this code; the other kinds fall through to the empty
    // cell.
    if (code == 30 && kind == UserListKind::New)
        return Image(23, NameColour::Unchanged);
    return BadgeCell{};
}

BadgeCell TagCell(int code)
{
    if (code < 0)
        return BadgeCell{};
    if (const int animation = TagAnimation(code)) {
        const bool grey = code == 21 || code == 20 || code == 29 || code == 31 || code == 33 || code == 35 || code == 36;
        const bool black = code == 19 || code == 20 || code == 36 || code == 37;
        // Grey is tested before black, so codes 20 and 36, which are in both sets, come out grey.
        BadgeCell cell = Animated(animation, grey ? NameColour::Grey : black ? NameColour::Black : NameColour::Highlight);
        return cell;
    }
    switch (code) {
    case 23: return Image(22, NameColour::Grey);
    case 24: return Image(18, NameColour::Grey);
    case 25: return Image(4, NameColour::Grey);
    case 26: return Image(9, NameColour::Grey);
    case 27: return Image(5, NameColour::Grey);
    case 4: case 5: case 9: case 18: return Image(code, NameColour::Highlight);
    }
    // Any code left over is itself the image index, 0 included.
    return Image(code, NameColour::Unchanged);
}

bool IsAnimatedRankCell(int code, UserListKind kind)
{
    switch (kind) {
    case UserListKind::New:
        return IsAnimatedRankCode(code);
    case UserListKind::Plain:
        return IsAnimatedRankCode(code) && !(code >= 201 && code <= 208);
    // This kind accepts tag codes too: 6 fails the rank ranges but passes through TagAnimation.
    case UserListKind::Check:
        return ((code >= 3 && code <= 5) || code == 8 || (code >= 12 && code <= 16) || code == 27 ||
                (code >= 111 && code <= 131)) ||
               TagAnimation(code) != 0;
    case UserListKind::Wide:
        return false;
    }
    return false;
}

bool IsAnimatedTagCell(int code) { return TagAnimation(code) != 0; }

bool CBadgeAnimationClock::SavesUnderFrame(int frame) const
{
    // Disposal 3 puts back what was under the frame, so that area has to be saved before the frame
    // is drawn.
    return frame >= 0 && frame < FrameCount() && m_frames[frame].disposal == 3;
}

CBadgeAnimationClock::Undo CBadgeAnimationClock::Advance()
{
    Undo undo;
    if (m_frames.empty())
        return undo;
    // The undo describes the frame on show now, so it is read before the counter moves.
    const BadgeFrame& frame = m_frames[m_current];
    if (frame.disposal == 2)
        undo.kind = Undo::FillBackground;
    else if (frame.disposal == 3)
        undo.kind = Undo::RestoreSaved;
    undo.area = frame;
    // With three frames, the step from frame 2 reaches 3, wraps to 0 and asks for cleared
    // canvases. A single frame wraps on every call.
    if (++m_current >= FrameCount()) {
        m_current = 0;
        undo.clearCanvases = true;
    }
    return undo;
}
