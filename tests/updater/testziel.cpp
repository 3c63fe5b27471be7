// A stand-in for a program that an update replaces and starts again (and for the update
// program that Kalvora starts). It appends one line to the file named by
// $FRISCHLER2_PROTOKOLL: its own path, then its arguments, separated by "|".
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char **argv) {
    const char *Protokoll = std::getenv("FRISCHLER2_PROTOKOLL");
    if (!Protokoll)
        return 1;
    char Pfad[4096] = {};
    const ssize_t N = ::readlink("/proc/self/exe", Pfad, sizeof(Pfad) - 1);
    std::string Zeile = N > 0 ? std::string(Pfad, size_t(N)) : std::string("?");
    for (int I = 1; I < argc; ++I)
        Zeile += std::string("|") + argv[I];
    std::FILE *Datei = std::fopen(Protokoll, "a");
    if (!Datei)
        return 1;
    std::fprintf(Datei, "%s\n", Zeile.c_str());
    std::fclose(Datei);
    return 0;
}
