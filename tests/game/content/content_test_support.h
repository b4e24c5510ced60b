// Content tests' shared fixture: a copy of the shipped data with one file edited, and the check that
// starting on it is refused with exactly one line naming the file, the field and why.
#pragma once

#include "engine/core/log.h"
#include "game/game.h"
#include "tests/game/game_test_support.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace game::testing {

class ContentFixture : public GameTest {
protected:
    // A copy of the shipped data whose one file `file` is edited by `edit` (none when `file` is empty).
    std::filesystem::path EditedCopy(const std::string& file,
                                     const std::function<void(nlohmann::json&)>& edit) {
        const auto dir = dataDir.Path() / "content";
        std::filesystem::remove_all(dir);
        std::filesystem::copy(SourceData(), dir, std::filesystem::copy_options::recursive);
        if (!file.empty()) {
            nlohmann::json doc = nlohmann::json::parse(std::ifstream(dir / file));
            edit(doc);
            std::ofstream(dir / file) << doc.dump(1);
        }
        return dir;
    }
    // `line` is what follows "Content: <dir>/" in the one error line.
    void ExpectStartRefused(const std::filesystem::path& dir, const std::string& line) {
        StartRuntime();
        engine::LogCapture log;
        EXPECT_FALSE(InstallGame(*runtime, GameOptions{dir.string()}));
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_EQ(log.Lines().back().text, "Content: " + (dir / line).string());
        EXPECT_EQ(runtime->ScreenCount(), 0) << "nothing starts";
    }
};

}  // namespace game::testing
