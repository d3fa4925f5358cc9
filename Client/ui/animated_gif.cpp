/*
 * Loads a picture file either as one picture or as a list of GIF frames, trying frames only when
 * the GIF has more than one graphic block. Every load begins with Clear and a failed one ends with
 * it, so the object holds a complete result or nothing. Clear releases the pictures but leaves the
 * drawing surfaces, which only the destructor frees here.
 */
#include "animated_gif.h"

#include "gdi.h"
#include "gif_blocks.h"
#include "paths.h"

#include <cstring>
#include <string>

CAnimatedGif::~CAnimatedGif()
{
    Clear();
    for (GifCanvas& c : m_canvas)
        FreeCanvas(c);
    for (GifCanvas& c : m_saved)
        FreeCanvas(c);
}

void CAnimatedGif::FreeCanvas(GifCanvas& c)
{
    // The DC's earlier object is selected back first, because GDI does not delete a bitmap
    // properly while it is selected into a DC.
    if (c.m_hDC && c.m_hPrevious)
        SelectObject(c.m_hDC, c.m_hPrevious);
    if (c.m_hBitmap)
        DeleteObject(c.m_hBitmap);
    if (c.m_hDC)
        DeleteDC(c.m_hDC);
    // Emptying the handles makes a second call on the same canvas harmless.
    c = GifCanvas{};
}

void CAnimatedGif::Clear()
{
    if (m_pSinglePicture)
        m_pSinglePicture->Release();
    m_pSinglePicture = nullptr;
    for (GifFrame& f : m_frames)
        if (f.m_pPicture)
            f.m_pPicture->Release();
    m_frames.clear();
    m_bIsGif = m_bLoaded = FALSE;
    m_nScreenWidth = m_nScreenHeight = 0;
    m_nGlobalTableSize = 0;
    m_nCurrentFrame = 0;
    m_crBackground = 0xFFFFFF;
}

BOOL CAnimatedGif::LoadFromFile(const CString& path)
{
    std::string bytes;
    if (!ReadFileBytes(NativePath(path), bytes)) {
        // An unreadable file also drops the animation held before.
        Clear();
        return FALSE;
    }
    return LoadFromMemory(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

BOOL CAnimatedGif::LoadSingle(const BYTE* data, size_t size)
{
    IPicture* picture = nullptr;
    if (FAILED(OleLoadPictureBytes(data, size, nullptr, &picture)))
        return FALSE;
    m_pSinglePicture = picture;
    return TRUE;
}

BOOL CAnimatedGif::LoadFromMemory(const BYTE* data, size_t size)
{
    Clear();
    if (!data || size == 0)
        return FALSE;
    GifBlocks gif(data, size);
    BOOL ok = FALSE;
    if (gif.IsGif()) {
        m_bIsGif = TRUE;
        m_nScreenWidth = gif.ScreenWidth();
        m_nScreenHeight = gif.ScreenHeight();
        m_nGlobalTableSize = gif.GlobalTableSize();
        m_crBackground = gif.Background();
        int count = gif.CountGraphicBlocks();
        if (count == 1) {
            ok = LoadSingle(data, size);
        } else if (count > 1) {
            GifGraphicBlock block;
            // Graphic blocks without an image yield no frame, so there may be fewer frames than
            // the count above.
            while (gif.Next(block))
                if (block.image)
                    LoadFrame(gif, block);
            ok = !m_frames.empty();
        }
    } else {
        ok = LoadSingle(data, size);
    }
    if (!ok) {
        // The screen size, table size and background were already set from the header, so a failed
        // decode must reset them too.
        Clear();
        return FALSE;
    }
    m_bLoaded = TRUE;
    return TRUE;
}

void CAnimatedGif::LoadFrame(const GifBlocks& gif, const GifGraphicBlock& block)
{
    std::string bytes = gif.StandAlone(block);
    GifFrame f;
    f.m_nLeft = block.left;
    f.m_nTop = block.top;
    f.m_nWidth = block.width;
    f.m_nHeight = block.height;
    f.m_nDelay = block.delay;
    f.m_nDisposal = block.disposal;
    // The reader gives the whole logical screen; the frame keeps its own part.
    RECT crop{f.m_nLeft, f.m_nTop, f.m_nLeft + f.m_nWidth, f.m_nTop + f.m_nHeight};
    // The vector's copy takes over the picture reference, which Clear releases later; GifFrame
    // itself releases nothing. A frame at left 10 with width 20 is cropped from 10 to 30.
    if (SUCCEEDED(OleLoadPictureBytes(bytes.data(), bytes.size(), &crop, &f.m_pPicture)))
        m_frames.push_back(f); // a frame that does not decode is left out
}
