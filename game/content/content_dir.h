// Where the authored data/ folder is found, for ./play, the tests and an installed build alike.
#pragma once

#include <filesystem>
#include <string>

namespace game {

// In order: `explicitDir` when not empty, $COGSTORM_CONTENT_DIR, <executable dir>/data, then the data/
// folder of the source tree the game was built from. The first that exists wins; when none does, the
// last candidate is returned so that the loader names it in its error line.
std::filesystem::path ResolveContentDir(const std::string& explicitDir = {});

}  // namespace game
