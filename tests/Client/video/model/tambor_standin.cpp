// Stands in for the settings program: appends its one argument as a line to
// tambor_args.txt beside itself, then waits to be ended.
#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::string folder(argv[0]);
    folder.erase(folder.find_last_of('/') + 1);
    if (FILE* out = std::fopen((folder + "tambor_args.txt").c_str(), "a")) {
        std::fprintf(out, "%s|%d\n", argc > 1 ? argv[1] : "", argc - 1);
        std::fclose(out);
    }
    for (;;)
        pause();
}
