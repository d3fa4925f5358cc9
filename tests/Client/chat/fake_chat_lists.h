// The lists, switches and sound of the arrival, gift and horn lines.
#pragma once

#include "chat_lists.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

// Answers lookups from public maps that a test fills beforehand; they start empty, so a lookup
// misses until the test adds an entry.
class FakeChatLists : public IChatLists {
public:
    DWORD StarListValue(int position, int kind) const override
    {
        // The position comes first in the key and the kind second. A pair that was not added gives
        // 0, the same as a stored 0.
        auto it = stars.find({position, kind});
        return it == stars.end() ? 0 : it->second;
    }
    bool FindPackage(DWORD packageId, CString& picture) const override
    {
        auto it = packages.find(packageId);
        // A miss returns before the out-parameter is written, so the caller's string keeps its old
        // value.
        if (it == packages.end())
            return false;
        picture = it->second;
        return true;
    }
    bool ServerName(int number, CString& name) const override
    {
        auto it = servers.find(number);
        if (it == servers.end())
            return false;
        name = it->second;
        return true;
    }
    bool FileExists(const CString& path) const override { return files.count(path) != 0; }

    std::map<std::pair<int, int>, DWORD> stars;
    std::map<DWORD, CString> packages;
    std::map<int, CString> servers;
    std::set<CString> files;
};

class FakeChatOptions : public IChatLineOptions {
public:
    bool ShowDepartures() const override { return departures; }
    bool NoGame() const override { return noGame; }
    bool HornSoundOn() const override { return hornSound; }
    bool BlockPropMessages() const override { return blockProps; }
    // This code and the partner id below differ, 7 against 3, so a test can tell which one reached
    // a line.
    int RvPartnerCode() const override { return 7; }
    int DefaultPartnerId() const override { return 3; }
    CString CarUseUrl() const override { return u"http://car/use"; }
    CString CarImageUrl() const override { return u"http://car/swf/"; }
    CString FlashCabinetUrl() const override { return u"http://flash/cab"; }
    CString FlashPluginPage() const override { return u"http://flash/get"; }

    bool departures = true;
    bool noGame = false;
    bool hornSound = true;
    bool blockProps = false;
};

class FakeChatSound : public IChatSound {
public:
    // Keeps the path instead of playing it, in call order, so tests can check both the number of
    // sounds and their files.
    void PlayAsync(const CString& path) override { played.push_back(path); }
    std::vector<CString> played;
};
