/*
 * Finds the animation behind a badge reference, in the skin manager or through the installed event
 * logo source, and paints it into a list cell. Drawing only reads an animation's frame counter,
 * and StepBadgeAnimations moves it on, so cells that show the same animation stay in step.
 */
#include "badge_drawer.h"

#include "animated_gif.h"
#include "skin_manager.h"

namespace {

std::function<CAnimatedGif*(int)>& EventLogos()
{
    static std::function<CAnimatedGif*(int)> source;
    return source;
}

void DrawFrame(CDC* dc, CAnimatedGif* gif, CPoint at, bool animate)
{
    if (!gif || !gif->IsLoaded())
        return;
    // A still picture has no frame list and is drawn whole at its pixel size.
    if (gif->m_frames.empty()) {
        if (IPicture* single = gif->m_pSinglePicture) {
            const SIZE size = single->PixelSize();
            OLE_XSIZE_HIMETRIC w = 0;
            OLE_YSIZE_HIMETRIC h = 0;
            single->get_Width(&w);
            single->get_Height(&h);
            // IPicture measures its source in HIMETRIC from the bottom up, hence the start at h
            // and the height of -h.
            single->Render(dc->m_hDC, at.x, at.y, size.cx, size.cy, 0, h, w, -h, nullptr);
        }
        return;
    }
    const int index = animate ? gif->m_nCurrentFrame % gif->GetFrameCount() : 0;
    const GifFrame& frame = gif->m_frames[static_cast<size_t>(index)];
    if (!frame.m_pPicture)
        return;
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    frame.m_pPicture->get_Width(&w);
    frame.m_pPicture->get_Height(&h);
    // Our frames are whole pictures disposed to the background, so each one
    // stands alone over the row's colour.
    frame.m_pPicture->Render(dc->m_hDC, at.x + frame.m_nLeft, at.y + frame.m_nTop, frame.m_nWidth, frame.m_nHeight, 0,
                             h, w, -h, nullptr);
}

void Step(CAnimatedGif* gif)
{
    // The count is tested first because the modulo needs a divisor above zero. After the last
    // frame the counter returns to 0.
    if (gif && gif->IsLoaded() && gif->GetFrameCount() > 0)
        gif->m_nCurrentFrame = (gif->m_nCurrentFrame + 1) % gif->GetFrameCount();
}

} // namespace

void SetEventLogoSource(std::function<CAnimatedGif*(int)> source) { EventLogos() = std::move(source); }

CAnimatedGif* FindBadgeAnimation(const BadgeAnimationRef& ref)
{
    switch (ref.kind) {
    case BadgeAnimationRef::SkinGif: return g_SkinManager.GetBadgeGif(ref.file);
    case BadgeAnimationRef::HostLevelGif: return g_SkinManager.GetHostLevelGif(ref.n);
    case BadgeAnimationRef::WealthGif: return g_SkinManager.GetWealthLevelGif(ref.n);
    // Without a source the result is null, which DrawFrame takes as nothing to draw.
    case BadgeAnimationRef::EventLogo: return EventLogos() ? EventLogos()(ref.n) : nullptr;
    case BadgeAnimationRef::None: break;
    }
    return nullptr;
}

void DrawBadgeAnimation(CDC* dc, const BadgeAnimationRef& ref, CPoint at, COLORREF, bool animate)
{
    DrawFrame(dc, FindBadgeAnimation(ref), at, animate);
}

void DrawWealthBadge(CDC* dc, int level, CPoint at, COLORREF, bool animate)
{
    if (level >= 1 && level <= 26)
        DrawFrame(dc, g_SkinManager.GetWealthLevelGif(level), at, animate);
}

// Call this once per tick: the counters belong to the shared animations, so a second call would
// skip a frame in every list.
void StepBadgeAnimations()
{
    for (int i = 0; i < CSkinManager::kBadgeCount; ++i)
        Step(g_SkinManager.GetBadgeGif(CSkinManager::kBadgeFiles[i]));
    for (int level = 11; level <= 31; ++level)
        Step(g_SkinManager.GetHostLevelGif(level));
    for (int level = 1; level <= 26; ++level)
        Step(g_SkinManager.GetWealthLevelGif(level));
    if (EventLogos())
        for (int n = 1; n <= 8; ++n)
            Step(EventLogos()(n));
}
