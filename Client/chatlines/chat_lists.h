// The program's lists and switches that the arrival, gift, horn and car
// lines read: star lists, packages, servers, deployment links and the
// viewer's filters, and the sound they may play.
#pragma once

#include "cstring.h"
#include "wintypes.h"

class IChatLists {
public:
    virtual ~IChatLists() = default;
    // The prop id at a position of a star list (kinds 0 to 3: week star,
    // week master, month star, month master); 0 when none.
    virtual DWORD StarListValue(int position, int kind) const = 0;
    // The Pic text of the package with that id; false when none.
    virtual bool FindPackage(DWORD packageId, CString& picture) const = 0;
    // The name of a server of the client login by its number.
    virtual bool ServerName(int number, CString& name) const = 0;
    // Whether a file of the program folder exists (a full path).
    virtual bool FileExists(const CString& path) const = 0;
};

class IChatLineOptions {
public:
    virtual ~IChatLineOptions() = default;
    // VipInOutMsg2: departures are shown.
    virtual bool ShowDepartures() const = 0;
    // diy.ini NoGame: manager horns go to the horn bar.
    virtual bool NoGame() const = 0;
    // NoHornSound off and the room's sound on.
    virtual bool HornSoundOn() const = 0;
    // The process-wide block on prop messages.
    virtual bool BlockPropMessages() const = 0;
    // The partner code of the second gift catalogue (ItemRv) and the
    // deployment's own partner id.
    virtual int RvPartnerCode() const = 0;
    virtual int DefaultPartnerId() const = 0;
    // Car page, car movie folder, and the Flash player's cabinet and page.
    virtual CString CarUseUrl() const = 0;
    virtual CString CarImageUrl() const = 0;
    virtual CString FlashCabinetUrl() const = 0;
    virtual CString FlashPluginPage() const = 0;
};

// Plays a short WAV without waiting; failures are ignored.
class IChatSound {
public:
    virtual ~IChatSound() = default;
    virtual void PlayAsync(const CString& path) = 0;
};
