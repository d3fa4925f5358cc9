// A GIF split into frames for windows that animate it: each frame becomes a
// picture of its own (rebuilt as a stand-alone GIF with the file's header,
// screen descriptor and colour table) with its rectangle, delay and
// disposal. Other pictures, and GIFs with one image, load as one picture.
// The object only loads and holds; drawers time and compose the frames.
#pragma once

#include "cstring.h"
#include "ole_picture.h"

#include <vector>

struct GifFrame {
    IPicture* m_pPicture = nullptr; // owned; the frame's own rectangle
    int m_nWidth = 0, m_nHeight = 0;
    int m_nLeft = 0, m_nTop = 0;    // within the logical screen
    int m_nDelay = -1;              // hundredths of a second; -1 without a control extension
    int m_nDisposal = 0;            // 2 restore the background, 3 the previous picture
};

// An off-screen surface a drawer keeps with the animation.
struct GifCanvas {
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hPrevious = nullptr;
};

class CAnimatedGif {
public:
    CAnimatedGif() = default;
    ~CAnimatedGif();
    CAnimatedGif(const CAnimatedGif&) = delete;
    CAnimatedGif& operator=(const CAnimatedGif&) = delete;

    void Clear();
    BOOL LoadFromMemory(const BYTE* data, size_t size);
    BOOL LoadFromFile(const CString& path);
    BOOL IsLoaded() const { return m_bLoaded; }
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }

    std::vector<GifFrame> m_frames;
    IPicture* m_pSinglePicture = nullptr;
    COLORREF m_crBackground = 0xFFFFFF;
    BOOL m_bIsGif = FALSE;
    BOOL m_bLoaded = FALSE;
    int m_nScreenWidth = 0, m_nScreenHeight = 0;
    int m_nGlobalTableSize = 0;

    // The drawer's state, kept with the animation it belongs to.
    int m_nCurrentFrame = 0;
    GifCanvas m_canvas[2];
    GifCanvas m_saved[2];

private:
    BOOL LoadSingle(const BYTE* data, size_t size);
    void LoadFrame(const class GifBlocks& gif, const struct GifGraphicBlock& block);
    static void FreeCanvas(GifCanvas& c);
};
