#include <cstdio>
#include <cstdlib>

// A library that shows it was loaded: loading it writes the file that
// HALVEK_MARKER_FILE names. The tests hand it to every way a connection string
// or a query could load a library, and look for the file.
__attribute__((constructor)) static void MarkLoaded() {
    if (const char* path = std::getenv("HALVEK_MARKER_FILE")) {
        if (std::FILE* file = std::fopen(path, "w")) {
            std::fputs("loaded\n", file);
            std::fclose(file);
        }
    }
}
