// Writes the 20 spawn-point sets (10 consists, 2 directions) into a resources folder.
#include <cstdio>
#include <string>

#include "engine/core/World.h"
#include "tools/spawn_capture/SpawnCapture.h"

// The exit code tells a calling script what happened: 0 when the sets are written, 1 when WriteAll
// stops on an error, 2 when the argument count is wrong.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ringline_spawn_capture RESOURCES_FOLDER\n");
        return 2;
    }
    // It has to exist before WriteAll runs, since capturing needs a World.
    engine::World world;
    std::string error;
    if (!tools::SpawnCapture::WriteAll(argv[1], error)) {
        std::fprintf(stderr, "ringline_spawn_capture: %s\n", error.c_str());
        return 1;
    }
    std::printf("ringline_spawn_capture: 20 sets written under %s/SpawnPoints\n", argv[1]);
    return 0;
}
