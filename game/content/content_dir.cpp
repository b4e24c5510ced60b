#include "game/content/content_dir.h"

#include <cstdlib>
#include <system_error>

#ifndef COGSTORM_SOURCE_DIR
#define COGSTORM_SOURCE_DIR ""
#endif

namespace game {

namespace {
bool IsDir(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}
}  // namespace

std::filesystem::path ResolveContentDir(const std::string& explicitDir) {
    // An explicit folder is the caller's choice: used even when it does not exist, so that the error
    // names it rather than silently loading other data.
    if (!explicitDir.empty()) return explicitDir;
    if (const char* env = std::getenv("COGSTORM_CONTENT_DIR"); env && *env) return env;
    if (auto exeDir = ExecutableDir(); !exeDir.empty() && IsDir(exeDir / "data")) return exeDir / "data";
    return std::filesystem::path(COGSTORM_SOURCE_DIR) / "data";
}

}  // namespace game
