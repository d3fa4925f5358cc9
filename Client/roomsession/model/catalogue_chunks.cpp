/*
 * Gathers prop records under their chunk index until the announced counts add up, then hands them
 * over as one numbered list.
 */
#include "catalogue_chunks.h"

bool CatalogueChunks::Add(const CatalogueChunkHeader& header, std::vector<PropInfo> records)
{
    if (header.index == 0) {
        m_chunks.clear();
        m_received = 0;
    }
    std::vector<PropInfo>& chunk = m_chunks[header.index];
    chunk.insert(chunk.end(), records.begin(), records.end());
    // Sums the count each header announces, not the records passed in: counts 50 and 30 complete a
    // total of 80.
    m_received += header.count;
    return m_received == header.expectedTotal;
}

std::list<PropInfo> CatalogueChunks::Take()
{
    std::list<PropInfo> catalogue;
    LONG number = 0;
    for (auto& [index, records] : m_chunks)
        for (PropInfo& record : records) {
            record.runningNumber = ++number;
            catalogue.push_back(record);
        }
    m_chunks.clear();
    return catalogue;
}
