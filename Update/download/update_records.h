// What a manifest says about one version and its files.
#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <string>
#include <vector>

struct UpdateFileRecord {
    int f_id = 0;
    CString f_name;  // "/Item/gift.png": relative to the version root and to the install folder
    int f_size = 0;  // expected size, for progress
    DWORD f_crc = 0; // word sum of the file
    std::string f_sig; // hex publisher signature of a program file, when the manifest has one
    BYTE done = 0;   // set once the file is current
};

struct UpdateVersionRecord {
    DWORD ver_id = 0;
    int fileCount = 0;
    int ver_flag = 0;
    CString ver_desc;
    CString ver_root; // server path prefix of the files, "/3.1.0.0"
    std::vector<UpdateFileRecord> files;

    // The record at that position, or null past the end.
    UpdateFileRecord* GetFile(int index);
    // Appends a copy with its done flag clear: 0, or -1 when out of memory.
    int AddFile(const UpdateFileRecord& file);
};
