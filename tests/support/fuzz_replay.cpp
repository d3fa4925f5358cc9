// Stands in for libFuzzer where it is not linked: runs a fuzz target over
// seed files (or every file of seed folders), then over mutations of them
// drawn from a fixed seed, so a run is repeatable and quick enough for CTest.
// A crash or a sanitizer report fails the run. "-mutations=N" sets how many
// mutations each seed gets (targets that write files take fewer).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr int kDefaultMutationsPerSeed = 2000;

void Run(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string Mutate(std::string s, std::mt19937& random)
{
    int edits = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < edits; ++i) {
        size_t at = s.empty() ? 0 : random() % s.size();
        switch (random() % 4) {
        case 0: // flip a byte
            if (!s.empty())
                s[at] = static_cast<char>(random());
            break;
        case 1: // insert one
            s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(random()));
            break;
        case 2: // cut the rest
            s.resize(at);
            break;
        default: // repeat a piece
            s.insert(at, s.substr(at, random() % 64));
            break;
        }
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> seeds;
    int mutations = kDefaultMutationsPerSeed;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-mutations=", 0) == 0) {
            mutations = std::atoi(arg.c_str() + 11);
            continue;
        }
        std::filesystem::path path(arg);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path))
                files.push_back(entry.path());
        } else {
            files.push_back(path);
        }
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "usage: %s [-mutations=N] SEED_FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    std::mt19937 random(20240611);
    for (const auto& seed : seeds) {
        Run(seed);
        for (int i = 0; i < mutations; ++i)
            Run(Mutate(seed, random));
    }
    std::printf("%zu seeds, %d mutations each\n", seeds.size(), mutations);
    return 0;
}
