// The community the fake community server plays: two channels of the shown
// list with their sub-channels, the rooms in them and their online counts.
// The hall side sends it as the room list and the status poll's counts; the
// web side shows it as the community's pages, on its own host and port.
#pragma once

#include "hall_stream_wire.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fake {

class FakeHallServer;

struct SampleChannel {
    int32_t id;
    const char* name;
    int level;     // 1 top-level, 2 a sub-channel
    int32_t parent; // the shown list (3) for level 1
};

struct SampleRoom {
    int32_t id;
    const char* name;
    int32_t channel; // the sub-channel it is listed in
    int32_t online;
    int32_t kind = 1; // the room's kind: 4 a big-screen room, 10 a game screen
    // A game-screen room's game: its id on the game site and its name.
    int32_t gameId = 0;
    const char* gameName = nullptr;
};

const std::vector<SampleChannel>& SampleChannels();
const std::vector<SampleRoom>& SampleRooms();
// A room the hall's list leaves out; the text query knows it.
const SampleRoom& SampleUnlistedRoom();
const SampleChannel* FindSampleChannel(int32_t id);
const SampleRoom* FindSampleRoom(int32_t id);
// The rooms of a channel and of its sub-channels.
std::vector<SampleRoom> SampleRoomsOf(int32_t channel);
// {channel or room id, online count}: every room, and every sub-channel with
// the sum of its rooms.
std::vector<std::pair<int32_t, int32_t>> SampleOnlineCounts();

// The web host's port the program's sides agree on (--web-port).
void SetSampleWebPort(uint16_t port);
uint16_t SampleWebPort();

// The channel's page on the web host ("http://host:port").
std::string SampleChannelPage(const std::string& webBase, int32_t channel);
// The room link a page or another program hands the client for a room:
// a game room's carries its game id and name.
std::string SampleRoomLink(const SampleRoom& room);
// The room list as the hall's stream sends it, rooms on the room server.
// The rooms are standard rooms (kind 1) of the partner site given.
RoomListScript SampleRoomList(const std::string& webBase, uint32_t roomServer, int32_t roomPort, int32_t partnerId = 0);
// The unlisted room as the text query names it.
FakeRoom SampleUnlistedRoomRecord(uint32_t roomServer, int32_t roomPort);
// The status poll answers with the online counts in its body (word 4 their
// number).
void AnswerStatusPollWithSampleCounts(FakeHallServer& server);

} // namespace fake
