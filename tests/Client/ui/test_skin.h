// A program folder with a skin of small one-colour pictures, so frame tests
// can tell every part by its colour.
#pragma once

#include "paths.h"
#include "skin_manager.h"
#include "temp_folder.h"

#include <functional>
#include <string>
#include <vector>

// Writes a 24-bit bottom-up BMP; pixel(x, y) gives the COLORREF.
inline void WriteBmp(const std::string& path, int w, int h, const std::function<COLORREF(int, int)>& pixel)
{
    int stride = (w * 3 + 3) / 4 * 4;
    std::string bytes(54 + static_cast<size_t>(stride) * h, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF c = pixel(x, h - 1 - y);
            size_t at = 54 + static_cast<size_t>(y) * stride + x * 3;
            bytes[at] = static_cast<char>(GetBValue(c));
            bytes[at + 1] = static_cast<char>(GetGValue(c));
            bytes[at + 2] = static_cast<char>(GetRValue(c));
        }
    WriteFileAtomic(path, bytes);
}

// Colours of the test skin's parts.
namespace testskin {
constexpr COLORREF kTopLeft = RGB(10, 0, 0), kTopMid = RGB(20, 0, 0), kTopRight = RGB(30, 0, 0);
constexpr COLORREF kLeft = RGB(0, 40, 0), kRight = RGB(0, 50, 0);
constexpr COLORREF kBottomLeft = RGB(0, 0, 60), kBottomMid = RGB(0, 0, 70), kBottomRight = RGB(0, 0, 80);
// Caption buttons: row s of every button has state colour s.
constexpr COLORREF kState[4] = {RGB(100, 100, 0), RGB(110, 110, 0), RGB(120, 120, 0), RGB(130, 130, 0)};
constexpr COLORREF kRestoreMark = RGB(0, 200, 200);
} // namespace testskin

// A program folder with the test skin, loaded into the global skin manager
// (untinted); the program folder goes back when the fixture ends.
class TestSkin {
public:
    TestSkin()
    {
        using namespace testskin;
        std::string dir = m_folder.path() + "Skins/CorvixClient/Main/";
        CreateDirectoryTree(CString(Utf8ToWide(dir)));
        auto solid = [&](const char* name, int w, int h, COLORREF c) {
            WriteBmp(dir + name, w, h, [c](int, int) { return c; });
        };
        for (const char* prefix : {"dlg_", "main_"}) {
            int top = std::string(prefix) == "main_" ? 106 : 27;
            int bottom = std::string(prefix) == "main_" ? 27 : 4;
            int side = std::string(prefix) == "main_" ? 6 : 4;
            solid((std::string(prefix) + "topleft.bmp").c_str(), 5, top, kTopLeft);
            solid((std::string(prefix) + "topmid.bmp").c_str(), 3, top, kTopMid);
            solid((std::string(prefix) + "topright.bmp").c_str(), 5, top, kTopRight);
            solid((std::string(prefix) + "left.bmp").c_str(), side, 7, kLeft);
            solid((std::string(prefix) + "right.bmp").c_str(), side, 7, kRight);
            solid((std::string(prefix) + "bottomleft.bmp").c_str(), 5, bottom, kBottomLeft);
            solid((std::string(prefix) + "bottommid.bmp").c_str(), 3, bottom, kBottomMid);
            solid((std::string(prefix) + "bottomright.bmp").c_str(), 5, bottom, kBottomRight);
        }
        // Four state rows; the left column is the key colour (transparent).
        auto button = [&](const char* name, int w, int h, COLORREF mark) {
            WriteBmp(dir + name, w, h * 4, [=](int x, int y) {
                if (x == 0)
                    return kSkinKey;
                if (x == 1 && mark)
                    return mark;
                return kState[y / h];
            });
        };
        button("close.bmp", 38, 27, 0);
        button("close2.bmp", 36, 27, 0);
        button("max.bmp", 33, 27, 0);
        button("restore.bmp", 33, 27, kRestoreMark);
        button("min.bmp", 32, 27, 0);
        button("menu.bmp", 66, 21, 0);
        SetAppPathOverride(m_folder.wide());
        g_SkinManager.SetDefaultTheme();
        g_SkinManager.LoadFrameIcons();
        g_SkinManager.ReloadSkinBitmaps();
    }
    ~TestSkin()
    {
        SetAppPathOverride(u"");
        g_SkinManager.ReloadSkinBitmaps(); // the test pictures go
    }
    const TempFolder& folder() const { return m_folder; }
    std::string skinDir() const { return m_folder.path() + "Skins/CorvixClient/Main/"; }

private:
    TempFolder m_folder;
};
