// What a test reads from and sets in the recording AV engine module.
#pragma once

#include "sorvane_chat.h"

#include <string>
#include <vector>

struct RecordingSorvane {
    std::vector<std::string>* calls; // every call on every engine object, in order
    uint32_t* netDelay;              // what GetNetDelay answers
    int* liveObjects;
};
using GetRecordingSorvaneFn = RecordingSorvane* (*)();
