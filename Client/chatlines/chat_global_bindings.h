// The program's lists and switches that the chat lines read, taken from the
// global data object; the room window makes them and hands them to the
// lines' context.
#pragma once

#include "chat_lists.h"

class CGlobalData;

class CChatGlobalLists : public IChatLists {
public:
    explicit CChatGlobalLists(const CGlobalData& data) : m_data(data) {}
    DWORD StarListValue(int position, int kind) const override;
    bool FindPackage(DWORD packageId, CString& picture) const override;
    bool ServerName(int number, CString& name) const override;
    bool FileExists(const CString& path) const override;

private:
    const CGlobalData& m_data;
};

class CChatGlobalOptions : public IChatLineOptions {
public:
    // roomHornSoundOff: the room's own switch for the horn sound (null: on).
    explicit CChatGlobalOptions(const CGlobalData& data, const int* roomHornSoundOff = nullptr)
        : m_data(data), m_roomHornSoundOff(roomHornSoundOff)
    {
    }
    // The room that the lines are bound to changes with its window.
    void SetRoomHornSoundOff(const int* roomHornSoundOff) { m_roomHornSoundOff = roomHornSoundOff; }
    bool ShowDepartures() const override;
    bool NoGame() const override;
    bool HornSoundOn() const override;
    bool BlockPropMessages() const override;
    // The second partner site of the login's server list; 0 when it has none.
    int RvPartnerCode() const override;
    int DefaultPartnerId() const override;
    CString CarUseUrl() const override;
    CString CarImageUrl() const override;
    CString FlashCabinetUrl() const override;
    CString FlashPluginPage() const override;

private:
    const CGlobalData& m_data;
    const int* m_roomHornSoundOff;
};
