// A program folder for the settings program's window tests: a copy of the
// default skin the build draws (NewSkinRes, TamborRes), which a test may
// change, set as the program folder while the fixture lives.
#pragma once

#include "dc_scopes.h"
#include "program_resources.h"
#include "temp_folder.h"
#include "test_skin.h"

#include <filesystem>
#include <string>

constexpr UINT kOneFrameThumb = 9401;

class ProgramFolder {
public:
    ProgramFolder()
    {
        namespace fs = std::filesystem;
        for (const char* part : {"NewSkinRes", "TamborRes"})
            fs::copy(fs::path(OSTREL_PROGRAM_DIR) / part, fs::path(m_folder.path()) / part, fs::copy_options::recursive);
        SetAppPathOverride(m_folder.wide());
    }
    ~ProgramFolder() { SetAppPathOverride(CString()); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // The folder as the program names it (the skin folder too), ending in "/".
    CString Path() const { return m_folder.wide(); }
    std::string Native(const std::string& name) const { return m_folder.file(name); }
    void Bitmap(const std::string& name, int w, int h, COLORREF colour) const
    {
        WriteBmp(m_folder.file(name), w, h, [colour](int, int) { return colour; });
    }
    void Remove(const std::string& name) const { std::filesystem::remove(m_folder.file(name)); }

private:
    TempFolder m_folder;
};

// A pixel of a numbered picture of the program.
inline COLORREF ResourcePixel(UINT id, int x, int y)
{
    HBITMAP picture = LoadBitmapW(nullptr, MAKEINTRESOURCE(id));
    COLORREF c = CLR_INVALID;
    {
        CPictureDC dc(nullptr, picture);
        if (dc.IsReady())
            c = dc.GetPixel(x, y);
    }
    if (picture)
        DeleteObject(picture);
    return c;
}
