// A stand-in model tool: writes the arguments it was started with, each followed by a NUL, to the file named
// after itself with ".args" added (complete once it has that name), and ends.
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    const std::string record = std::string(argv[0]) + ".args";
    const std::string partial = record + ".part";
    FILE* out = std::fopen(partial.c_str(), "wb");
    if (!out)
        return 1;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
    if (std::fclose(out) != 0)
        return 1;
    return std::rename(partial.c_str(), record.c_str()) == 0 ? 0 : 1;
}
