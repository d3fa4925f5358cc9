// A room window that writes down what the special props' rules ask of it,
// with a user table, a catalogue and tally values the test sets.
#pragma once

#include "room_user_record.h"
#include "special_gift_room.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

// One request as the room received it, kept as raw bytes beside its flag. Tests read it back by
// byte offset, so they check the layout that goes out and not a struct's idea of it.
struct SentGift {
    GiftRequestBytes bytes;
    int flag;
    // Copies the value out instead of casting the pointer, so a field may sit at an unaligned
    // offset. The caller keeps offset plus the size of T inside the buffer.
    template <typename T>
    T At(size_t offset) const
    {
        T v{};
        std::memcpy(&v, bytes.data() + offset, sizeof v);
        return v;
    }
    // The name block's strings in order.
    std::vector<std::u16string> Names() const
    {
        std::vector<std::u16string> out;
        // The WORD at offset 2 holds the byte length of the name block, which begins at 44. With
        // the names "tester" and "小红" it is (4 + 12) + (4 + 4) = 24, so reading ends at 68.
        const size_t end = 44 + At<WORD>(2);
        for (size_t at = 44; at + 4 <= end;) {
            const LONG bytes = At<LONG>(at);
            // The count in front of each string is in bytes, hence the halving; a count of 0 gives
            // an empty string and moves on by 4.
            std::u16string s(static_cast<size_t>(bytes) / 2, u'\0');
            std::memcpy(s.data(), this->bytes.data() + at + 4, static_cast<size_t>(bytes));
            out.push_back(s);
            at += 4 + static_cast<size_t>(bytes);
        }
        return out;
    }
};

// Answers come at once from the tables below, and requests are only stored. A lookup therefore
// never calls back: the test hands the reply to the rules itself.
class RecordingGiftRoom : public ISpecialGiftRoom {
public:
    std::vector<std::u16string> lines; // system texts and messages ("9:" + text for a kind)
    std::vector<std::u16string> boxes; // message boxes and questions
    bool answer = true;
    std::map<LONG, CString> users;
    std::map<LONG, PropInfo> props;
    // Keyed by prop id, then user id; a pair that is not here counts as 0.
    std::map<std::pair<LONG, LONG>, LONG> sentValues;
    std::vector<SentGift> gifts;
    std::vector<LONG> lookups, hallTexts, exchanges;
    struct Fireworks {
        LONG roomId;
        std::string json;
        LONG receiverClass;
    };
    std::vector<Fireworks> fireworks;
    std::vector<std::pair<LONG, std::vector<BYTE>>> stages;
    LONG roomId = 10001;
    CString title = u"测试房间一(10001)";

    void ShowSystemText(const CString& text) override { lines.push_back(text.str()); }
    void ShowSystemMessage(const CString& text, int kind) override
    {
        // Any kind other than 9 is written as "10:", so a test cannot tell such kinds apart.
        lines.push_back(std::u16string(kind == 9 ? u"9:" : u"10:") + text.str());
    }
    bool Confirm(const CString& text) override
    {
        boxes.push_back(text.str());
        return answer;
    }
    void Notify(const CString& text) override { boxes.push_back(text.str()); }
    bool GetUserName(LONG id, CString& name) override
    {
        auto it = users.find(id);
        if (it == users.end())
            return false;
        name = it->second;
        return true;
    }
    bool GetPropInfo(LONG id, PropInfo& out) override
    {
        auto it = props.find(id);
        if (it == props.end())
            return false;
        out = it->second;
        return true;
    }
    LONG SentValue(LONG propId, LONG userId) override
    {
        auto it = sentValues.find({propId, userId});
        return it == sentValues.end() ? 0 : it->second;
    }
    void SendGift(const GiftRequestBytes& request, int flag) override { gifts.push_back({request, flag}); }
    void RequestFindUser(LONG id) override { lookups.push_back(id); }
    LONG GetRoomId() override { return roomId; }
    CString GetRoomTitle() override { return title; }
    void SendFireworks(LONG room, const std::string& json, LONG cls) override { fireworks.push_back({room, json, cls}); }
    void RequestHallText(LONG room) override { hallTexts.push_back(room); }
    void SetStage(LONG room, const std::vector<BYTE>& record) override { stages.push_back({room, record}); }
    void ExchangePoints(LONG points) override { exchanges.push_back(points); }
};

// The zeroed struct supplies the terminator, since only the characters are copied; the name has to
// be shorter than the array.
inline PropInfo MakeProp(LONG id, LONG price, const char16_t* name, LONG category = 1)
{
    PropInfo p{};
    p.ID = id;
    p.PRICEDOT = price;
    p.category = category;
    std::char_traits<char16_t>::copy(p.Name, name, std::char_traits<char16_t>::length(name));
    return p;
}

inline RoomUserRecord MakeUser(LONG id, const char16_t* name, DWORD role = 0)
{
    RoomUserRecord r{};
    r.userId = id;
    r.roleWord = role;
    std::char_traits<char16_t>::copy(r.name, name, std::char_traits<char16_t>::length(name));
    return r;
}
