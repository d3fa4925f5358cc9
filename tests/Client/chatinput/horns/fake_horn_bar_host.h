// A program and a room for the horn bars' rules, with a recording of what
// they asked the room window to do.
#pragma once

#include "horn_bar_host.h"
#include "textconv.h"

#include <array>
#include <map>
#include <string>

// Answers the horn bars from public fields that a test can change, and records sounds, gifts and
// system texts in the order they came. Unless changed, there is a room window for room 100, the
// viewer is user 77 and sound is on.
class FakeHornBarHost : public IHornBarHost {
public:
    CString AppPath() const override { return u"/app/"; }
    COLORREF PanelColor() const override { return 0xFFFBF6; }
    CString FacePath(const CString& code) const override
    {
        auto it = faces.find(code);
        // An unknown code gives an empty path, which is how a caller can tell that there is no
        // such face.
        return it == faces.end() ? CString() : it->second;
    }
    bool NoGame() const override { return noGame; }
    bool HornSoundOn() const override { return soundOn; }
    void PlaySound(const CString& path) override { sounds.push_back(path); }
    std::vector<CString> OutsideLinks() const override { return links; }
    CString CommunityName() const override { return community; }
    CString SiegeTimeText(long long seconds) const override
    {
        return FormatText(u"(t%d)", static_cast<int>(seconds));
    }
    bool HasRoomWindow() const override { return hasRoom; }
    // Without a room window the id is 0, whatever roomId holds.
    DWORD CurrentRoomId() const override { return hasRoom ? roomId : 0; }
    bool PropPicture(DWORD propId, CString& picture) const override
    {
        auto it = props.find(propId);
        // An unknown prop leaves picture untouched.
        if (it == props.end())
            return false;
        picture = it->second;
        return true;
    }
    void ShowGift(const BYTE (&record)[68]) override
    {
        // A plain array can't be an element of a vector, so its 68 bytes are copied into a
        // std::array. The parameter type accepts only arrays of exactly that size.
        std::array<BYTE, 68> copy;
        std::copy(std::begin(record), std::end(record), copy.begin());
        gifts.push_back(copy);
    }
    void ShowSystemText(const CString& text) override { systemTexts.push_back(text); }
    bool IsCurrentUserId(DWORD userId) const override { return userId == viewerId; }

    std::map<CString, CString> faces = {{u"0A01", u"Face\\a01.gif"}};
    std::map<DWORD, CString> props = {{2067, u"Item\\2067.gif"}};
    // One link is a bare host and the other has a port and a path, so both shapes can be tried.
    std::vector<CString> links = {u"www.ostrel.example", u"www.ostrel.example:8080/bbs"};
    CString community = u"本社区";
    bool noGame = false;
    bool soundOn = true;
    bool hasRoom = true;
    DWORD roomId = 100;
    DWORD viewerId = 77;

    std::vector<CString> sounds;
    std::vector<std::array<BYTE, 68>> gifts;
    std::vector<CString> systemTexts;
};

// Inline because the function is defined in a header, which more than one source file may include.
inline std::string U8(const CString& text)
{
    return WideToUtf8(text.str());
}
