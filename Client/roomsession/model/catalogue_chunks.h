// The prop catalogue as it arrives in chunks: records kept by chunk index
// until the counts of the chunks reach the expected total.
#pragma once

#include "notice_payloads.h"
#include "prop_records.h"

#include <list>
#include <map>
#include <vector>

class CatalogueChunks {
public:
    // Keeps the chunk's records; true when the catalogue is complete, then
    // Take gives it. Chunk 0 starts a new catalogue: what a lost one left
    // behind is dropped, not merged into this one.
    bool Add(const CatalogueChunkHeader& header, std::vector<PropInfo> records);
    // The records by ascending chunk index, in arrival order within a chunk,
    // numbered 1, 2, 3, ...; the map is empty afterwards.
    std::list<PropInfo> Take();

    int ReceivedCount() const { return m_received; }
    bool Empty() const { return m_chunks.empty(); }

private:
    std::map<int, std::vector<PropInfo>> m_chunks;
    int m_received = 0;
};
