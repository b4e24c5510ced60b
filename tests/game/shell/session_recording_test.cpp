// Recordings: the text reads back as written, bad files are refused naming their line, the content
// fingerprint follows every byte, and a recorded monkey run on the real screens replays touch for touch
// to the same state.
#include "game/shell/session_recording.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/world/touch_monkey.h"
#include "game/core/battle_state_hash.h"
#include "game/shell/touch_recorder.h"
#include "game/shell/touch_replayer.h"
#include "tests/game/game_test_support.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::GameTest;
using testing::TempDir;

std::optional<SessionRecording> Parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return ParseRecording(in, "t.rec", error);
}

TEST(SessionRecordingText, ReadsBackWhatItWrote) {
    SessionRecording r;
    r.seed = 18446744073709551615ull;  // the largest seed survives
    r.level = 12;
    r.adOverlay = true;
    r.freshProfile = false;
    r.contentHash = "00ff00ff00ff00ff";
    SessionRecording::Step output;
    output.kind = SessionRecording::Step::Kind::Output;
    output.frame = 1;
    output.output = {720, 1280};
    SessionRecording::Step down;
    down.frame = 1;  // the same frame as the output line
    down.canvas = {0.1 + 1e-12, -3.25};
    down.finger = 3;
    SessionRecording::Step up = down;
    up.frame = 40;
    up.phase = engine::PointerPhase::Up;
    up.canvas = {1079.999999999, 1920.0};
    std::string text =
        FormatHeader(r) + FormatStep(output) + FormatStep(down) + FormatStep(up) + FormatEnd(41);

    std::string error;
    const auto read = Parse(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->seed, r.seed);
    EXPECT_EQ(read->level, 12);
    EXPECT_TRUE(read->adOverlay);
    EXPECT_FALSE(read->freshProfile);
    EXPECT_EQ(read->contentHash, r.contentHash);
    ASSERT_EQ(read->steps.size(), 3u);
    EXPECT_EQ(read->steps[0].kind, SessionRecording::Step::Kind::Output);
    EXPECT_EQ(read->steps[0].output, glm::ivec2(720, 1280));
    // Positions come back bit for bit: that is what makes a replay exact.
    EXPECT_EQ(read->steps[1].canvas, down.canvas);
    EXPECT_EQ(read->steps[1].finger, 3);
    EXPECT_EQ(read->steps[2].phase, engine::PointerPhase::Up);
    EXPECT_EQ(read->steps[2].canvas, up.canvas);
    EXPECT_EQ(read->LastFrame(), 41u);

    // Cut short by a crash: no end line, and the replay runs to the last touch. A level is optional.
    const auto cut = Parse("cogstorm recording 1\nseed 7\ncontent ab\ntouch 9 down 5 5 0\n", error);
    ASSERT_TRUE(cut) << error;
    EXPECT_FALSE(cut->endFrame);
    EXPECT_FALSE(cut->level);
    EXPECT_EQ(cut->LastFrame(), 9u);
}

TEST(SessionRecordingText, RefusesBadFilesNamingTheLine) {
    const std::string head = "cogstorm recording 1\nseed 7\ncontent ab\n";  // three lines
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"cogstorm recording 2\nseed 7\ncontent ab\n",
         "t.rec:1: recording version 2, this game reads version 1"},
        {"seed 7\n", "t.rec:1: not a recording"},
        {"", "t.rec:1: empty file"},
        {head + "touch 5 down 1 2 0\ntouch 4 up 1 2 0\n",
         "t.rec:5: steps out of order: frame 4 after frame 5"},
        {head + "touch 18446744073709551616 down 1 2 0\n",
         "t.rec:4: frame number 18446744073709551616 overflows"},
        {head + "end 2147483648\n", "t.rec:4: frame number 2147483648 overflows"},
        {head + "touch 3x down 1 2 0\n", "t.rec:4: bad frame number '3x'"},
        {head + "touch 0 down 1 2 0\n", "t.rec:4: frame numbers start at 1"},
        {head + "touch 3 press 1 2 0\n", "t.rec:4: bad touch phase 'press'"},
        {head + "touch 3 down nan 2 0\n", "t.rec:4: bad position 'nan'"},
        {head + "touch 3 down 1 2e9 0\n", "t.rec:4: bad position '2e9'"},
        {head + "touch 3 down 1 2 -1\n", "t.rec:4: bad finger '-1'"},
        {head + "touch 3 down 1 2\n", "t.rec:4: 'touch' takes 5 values"},
        {head + "output 3 0 1920\n", "t.rec:4: bad output width '0'"},
        {head + "jump 3\n", "t.rec:4: bad line: unknown 'jump'"},
        {head + "seed 8\n", "t.rec:4: 'seed' given twice"},
        {head + "end 9\ntouch 10 up 1 2 0\n", "t.rec:5: nothing may follow the end line"},
        {head + "touch 12 down 1 2 0\nend 11\n", "t.rec:5: steps out of order: frame 11 after frame 12"},
        {"cogstorm recording 1\ncontent ab\n", "t.rec:2: no 'seed' line"},
        {"cogstorm recording 1\nseed 7\n", "t.rec:2: no 'content' line"},
        {"cogstorm recording 1\nseed x7\ncontent ab\n", "t.rec:2: bad seed 'x7'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.text, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "for\n" << c.text << "got: " << error;
    }
}

TEST(SessionRecordingContent, FollowsEveryNameAndByte) {
    TempDir dir;
    std::filesystem::create_directories(dir / "levels");
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    };
    write("a.json", "{\"x\": 1}");
    write("levels/map.json", "[]");
    const std::string base = ContentHash(dir.Path());
    EXPECT_EQ(base.size(), 16u);
    EXPECT_EQ(ContentHash(dir.Path()), base);

    write("a.json", "{\"x\": 2}");
    const std::string edited = ContentHash(dir.Path());
    EXPECT_NE(edited, base);
    write("a.json", "{\"x\": 1}");
    EXPECT_EQ(ContentHash(dir.Path()), base) << "the same bytes again";

    std::filesystem::rename(dir / "levels/map.json", dir / "levels/maps.json");
    EXPECT_NE(ContentHash(dir.Path()), base) << "a renamed file";
    std::filesystem::rename(dir / "levels/maps.json", dir / "levels/map.json");
    write("b.json", "");
    EXPECT_NE(ContentHash(dir.Path()), base) << "an added empty file";
}

// What a player would see at the end of a session, and the battle's fingerprint if one is open.
struct SessionState {
    int screen = -1;
    std::size_t objects = 0;
    std::string battle;
    int coins = 0;
    std::uint64_t frame = 0;
    bool operator==(const SessionState&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const SessionState& s) {
        return out << "screen " << s.screen << ", " << s.objects << " objects, coins " << s.coins
                   << ", frame " << s.frame << ", " << s.battle;
    }
};

std::vector<std::string> StepLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("touch ", 0) == 0 || line.rfind("output ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

class RecordedSessionTest : public GameTest {
protected:
    SessionState State() {
        return {runtime->CurrentScreen(), runtime->Entities().size(), HashBattleState(*runtime).Line(),
                Prefs().GetInt("Coins", 0), runtime->GetTime().frameCount};
    }
    // A fresh profile in the same folder, the real screens, and a recorder writing `file`. The played
    // session's output then takes another shape than the reference canvas, as a window's would, after
    // the start-up screen was built; a replay gets it from the recording on its first frame.
    TouchRecorder* StartRecordedGame(const std::filesystem::path& file, bool played) {
        runtime.reset();
        for (const auto& entry : std::filesystem::directory_iterator(dataDir.Path()))
            std::filesystem::remove_all(entry.path());
        StartGame();
        auto& null = dynamic_cast<engine::NullRenderer&>(runtime->Get<engine::RenderSystem>().GetRenderer());
        if (played) null.SetOutputSize({720, 1300});
        SessionRecording header;
        header.seed = 7;
        header.contentHash = "test";
        return TouchRecorder::Install(*runtime, file.string(), header);
    }
};

TEST_F(RecordedSessionTest, AMonkeyRunReplaysTouchForTouchToTheSameState) {
    TempDir files;
    TouchRecorder* recorder = StartRecordedGame(files / "played.rec", true);
    ASSERT_NE(recorder, nullptr);
    engine::TouchMonkey monkey(7);
    monkey.Run(*runtime, 60);
    {
        // Before the end: what a crash would leave is already on disk, and plays to its last touch.
        std::ifstream early(files / "played.rec");
        std::string error;
        const auto cut = ParseRecording(early, "played.rec", error);
        ASSERT_TRUE(cut) << error;
        EXPECT_FALSE(cut->endFrame);
        EXPECT_EQ(static_cast<int>(cut->steps.size()), recorder->TouchesWritten() + 1)
            << "and one output line";
    }
    recorder->Finish();
    const SessionState played = State();
    const int touchesWritten = recorder->TouchesWritten();
    ASSERT_GT(touchesWritten, 60 * 2) << "at least a down and an up for each touch";

    std::ifstream in(files / "played.rec");
    std::string error;
    auto recording = ParseRecording(in, "played.rec", error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->LastFrame(), played.frame);

    // The replay is itself recorded: the same touches on the same frames, written the same way.
    TouchRecorder* again = StartRecordedGame(files / "replayed.rec", false);
    ASSERT_NE(again, nullptr);
    TouchReplayer replayer(*recording);
    replayer.PlayHeadless(*runtime);
    again->Finish();
    EXPECT_EQ(State(), played);
    EXPECT_EQ(replayer.TouchesPlayed(), touchesWritten);
    EXPECT_EQ(StepLines(files / "replayed.rec"), StepLines(files / "played.rec"));
}

}  // namespace
}  // namespace game
