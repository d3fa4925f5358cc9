// Reading keys of a 200-section settings file: served from the parsed copy in
// memory, against reading and parsing the file again for every key.
#include "ini_document.h"
#include "paths.h"
#include "profile.h"
#include "temp_folder.h"

#include <benchmark/benchmark.h>

namespace {

// Times one profile-call lookup of each key in a generated settings file and, for comparison, one
// lookup in an IniDocument read and parsed afresh. Both benchmarks use the file that File() builds
// on its first call. An iteration of the first covers the whole key list and an iteration of the
// second a single key, so the two compare by items per second, not by time per iteration.
constexpr int kSections = 200;
constexpr int kKeysPerSection = 50; // 10,000 keys in all

struct SettingsFile {
    TempFolder folder;
    CString path;
    std::vector<std::pair<std::u16string, std::u16string>> keys;

    SettingsFile()
    {
        std::u16string text;
        for (int s = 0; s < kSections; ++s) {
            std::u16string section = FormatText(u"Section%d", s);
            text += u"[" + section + u"]\r\n";
            for (int k = 0; k < kKeysPerSection; ++k) {
                std::u16string key = FormatText(u"Key%d", k);
                text += key + FormatText(u"=value %d of section %d\r\n", k, s);
                keys.emplace_back(section, key);
            }
        }
        // FF FE marks the text as UTF-16 little-endian, so the loop writes each unit's low byte
        // first: '[' (0x005B) becomes 5B 00.
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        folder.write("Config.ini", bytes);
        path = folder.wideFile("Config.ini");
    }
};

SettingsFile& File()
{
    // Built once, on the first call; both benchmarks call File() ahead of their timed loop, so
    // writing the file is not measured.
    static SettingsFile file;
    return file;
}

void ReadAllKeysFromMemory(benchmark::State& state)
{
    SettingsFile& f = File();
    char16_t buf[128];
    for (auto _ : state) {
        for (const auto& [section, key] : f.keys)
            benchmark::DoNotOptimize(GetPrivateProfileStringW(section.c_str(), key.c_str(), u"", buf, 128, f.path));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.keys.size()));
}
BENCHMARK(ReadAllKeysFromMemory)->Unit(benchmark::kMillisecond);

// What every read costs when the file is read and parsed again for it.
void ReadOneKeyReparsing(benchmark::State& state)
{
    SettingsFile& f = File();
    std::string native = NativePath(f.path);
    size_t i = 0;
    for (auto _ : state) {
        std::string bytes;
        ReadFileBytes(native, bytes);
        IniDocument doc = IniDocument::Parse(bytes);
        // Walks the keys in file order and wraps round: with 10,000 keys, iteration 10,000 reads
        // the first key again.
        const auto& [section, key] = f.keys[i++ % f.keys.size()];
        benchmark::DoNotOptimize(doc.Value(section, key));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadOneKeyReparsing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
