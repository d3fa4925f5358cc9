// Fuzz target for the update manifest reader: the input is the downloaded
// "update.xml". A manifest that is accepted names only files inside the
// install folder.
#include "path_containment.h"
#include "temp_folder.h"
#include "xml_info.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TempFolder folder;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A new file each time: rewriting one in place makes the file system
    // write it out at once, which is slow.
    std::remove(folder.file("update.xml").c_str());
    folder.write("update.xml", bytes);
    ParseManifestNumber(bytes);
    for (int updateType : {0, 1}) {
        CXmlInfo info;
        if (info.ParseManifest(folder.wideFile("update.xml"), updateType) != 0)
            continue;
        UpdateVersionRecord* newest = info.NewestVersion();
        if (!newest)
            continue;
        for (int i = 0; UpdateFileRecord* file = newest->GetFile(i); ++i)
            if (!StaysInsideFolder(file->f_name.str()))
                std::abort();
    }
    return 0;
}
