// Each battle runs in a forked worker: the runtime and the game hold process-wide single instances (the
// store, Init, the managers), so one process per battle is what keeps battles apart. The parent never
// builds a runtime; it only reads the content (for the level count and to check the upgrade profile),
// hands out jobs, and collects one result line per worker through a pipe.
#include "simulate.h"
#include "simulate_chart.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "game/content/content_dir.h"
#include "game/content/game_content.h"
#include "game/core/init.h"
#include "game/game.h"
#include "game/shell/auto_player.h"
#include "game/shell/battle_report.h"
#include "game/shell/upgrade_profile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

namespace app {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// As the executable's own --autoplay: twenty minutes of game is more than any authored battle lasts.
constexpr int kBattleFrameLimit = 60 * 60 * 20;
// Exit codes of a worker that could not play its battle. The parent counts every code but 0 as a
// failure and prints the number; 0 covers both a finished battle and one that hit the frame limit.
constexpr int kWorkerNoContent = 3;
constexpr int kWorkerBadProfile = 4;
constexpr int kWorkerNoLevel = 5;

// The handler only sets this flag, since little else is allowed inside a signal handler; the
// parent's loops poll it and do the stopping themselves.
volatile std::sig_atomic_t gStopRequested = 0;
void RequestStop(int) {
    gStopRequested = 1;
}

struct Job {
    int level = 0;  // from 1
    int run = 0;    // from 0
};

// What the parent keeps for a live worker, stored under its process id. It owns the read end in
// `pipe`, which is closed once the worker has been reaped, and `index` tells which slot of the
// result lines the worker fills.
struct Running {
    Job job;
    std::size_t index = 0;  // in the queue
    int pipe = -1;
    fs::path dir;
};

// ------------------------------------------------------------------------------------------ worker

bool SelectLevel(engine::Runtime& runtime, int level) {
    // Levels count from 1 outside and from 0 in the profile: level 5 selects index 4. The unlocked
    // level is only ever raised, and the map id is set again to match the newly selected level.
    const game::Map* map = runtime.Get<game::GameContent>().FindAsset(game::GameContent::kMapAssetPath);
    if (!map || level < 1 || level > static_cast<int>(map->waveDatas.size())) return false;
    const int index = level - 1;
    game::Init::SetCurrentLevelSelected(index);
    game::Init::SetLevelUnlocked(std::max(game::Init::LevelUnlocked(), index));
    if (game::Init* init = game::Init::instance()) game::Init::SetCurrentMapId(init->DetermineMapId(index));
    return true;
}

// A write may take only part of the data or be interrupted, so it repeats until everything is
// sent. On any other error it gives up silently; the parent then finds no valid result line and
// counts the worker as failed.
void WriteLine(int fd, const std::string& line) {
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

// One battle on a fresh profile in `dataDir`; the result line goes to `fd`. Returns the worker's exit code.
int PlayOneBattle(const Job& job, std::uint64_t seed, const fs::path& dataDir,
                  const std::optional<game::UpgradeProfile>& profile, int fd) {
    engine::Runtime runtime(engine::RuntimeConfig{true, dataDir.string(), seed});
    if (!game::InstallGame(runtime)) return kWorkerNoContent;
    // The upgrades need the installed content, and they go in before the level is selected and the
    // battle is played. The parent has already checked the profile, but each worker applies it to
    // the content of its own process.
    if (profile) {
        auto& content = runtime.Get<game::GameContent>();
        std::string error;
        if (!game::ApplyUpgradeProfile(*profile, content.Fighters().player, content.Weapons(),
                                       content.Perks(), error)) {
            std::fprintf(stderr, "upgrade profile refused: %s\n", error.c_str());
            return kWorkerBadProfile;
        }
    }
    if (!SelectLevel(runtime, job.level)) return kWorkerNoLevel;
    game::BattleReporter& reporter = game::InstallBattleReporter(runtime);
    game::InstallAutoPlayer(runtime);
    int frames = 0;
    // Stops at the first battle summary, so later battles never count. The frame limit ends a
    // battle that neither side can finish, and a quit request ends the loop too.
    while (reporter.summaries.empty() && frames < kBattleFrameLimit && !runtime.QuitRequested()) {
        runtime.Tick();
        ++frames;
    }
    char line[256];
    // Without a summary the frame count is sent instead, so the parent can tell a battle that
    // never ended from a worker that broke down.
    if (reporter.summaries.empty()) {
        std::snprintf(line, sizeof line, "unfinished %d\n", frames);
    } else {
        const game::BattleSummary& s = reporter.summaries.front();
        std::snprintf(line, sizeof line, "result %d %d %d %d %d %d %.3f\n", s.won ? 1 : 0, s.wavesReached,
                      s.totalWaves, s.kills, s.coinsGained, s.experienceGained, s.seconds);
    }
    WriteLine(fd, line);
    return 0;
}

// ------------------------------------------------------------------------------------------ parent

std::string ReadAll(int fd) {
    // Reads until end of file, which comes once no process holds the write end: the parent closes
    // its copy right after the fork and the worker's goes when it exits. A read error returns what
    // has arrived so far.
    std::string text;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::string LastLines(const fs::path& file, int count) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string tail;
    // With 10 lines and a count of 8 it starts at index 2; with 3 lines it starts at 0 and returns
    // them all. A log that cannot be opened gives an empty text.
    for (std::size_t i = lines.size() > static_cast<std::size_t>(count) ? lines.size() - count : 0;
         i < lines.size(); ++i)
        tail += "    " + lines[i] + "\n";
    return tail;
}

// Adds one worker's line to its level; false when the line is no result.
bool Record(const std::string& line, LevelResult& result) {
    int won = 0, reached = 0, total = 0, kills = 0, coins = 0, xp = 0, frames = 0;
    double seconds = 0.0;
    // All seven fields must be read, so a line cut short is no result. Sums are kept here and
    // turned into means only when the results are written out.
    if (std::sscanf(line.c_str(), "result %d %d %d %d %d %d %lf", &won, &reached, &total, &kills, &coins, &xp,
                    &seconds) == 7) {
        ++result.runs;
        result.wins += won ? 1 : 0;
        result.totalWaves = std::max(result.totalWaves, total);
        result.wavesReached += reached;
        // Each battle adds its own share: reaching wave 12 of 20 adds 0.6. A level without waves
        // adds 0 rather than dividing by zero.
        result.reachedFraction += total > 0 ? static_cast<double>(reached) / total : 0.0;
        result.kills += kills;
        result.coins += coins;
        result.experience += xp;
        result.seconds += seconds;
        return true;
    }
    // Counts as a run and adds its length, 72000 frames being 1200 s, but adds no win, waves,
    // kills or coins.
    if (std::sscanf(line.c_str(), "unfinished %d", &frames) == 1) {
        ++result.runs;
        ++result.unfinished;
        result.seconds += frames / 60.0;
        return true;
    }
    return false;
}

// Reports progress on stderr, which keeps stdout for the table. A terminal gets one bar redrawn in
// place, at most every 100 ms; a log or pipe gets a plain line at most every 5 s. `force` skips
// that wait.
class Progress {
public:
    Progress(int total) : total_(total), tty_(::isatty(STDERR_FILENO) == 1), start_(Clock::now()) {}

    void Show(int done, bool force = false) {
        const Clock::time_point now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        if (tty_) {
            if (!force && now - last_ < std::chrono::milliseconds(100)) return;
            constexpr int kWidth = 40;
            // Integer division rounds down, so the bar is full only when all battles are done: 25
            // of 100 fills 10 of the 40 places.
            const int filled = total_ > 0 ? done * kWidth / total_ : kWidth;
            std::string bar(static_cast<std::size_t>(filled), '#');
            bar.resize(kWidth, '.');
            // Assumes the remaining battles take as long on average as those done: 25 of 100 in 30
            // s leaves 90 s. Before the first one ends there is nothing to go by and it shows 0.
            const double left = done > 0 ? elapsed / done * (total_ - done) : 0.0;
            std::fprintf(stderr, "\r[%s] %d/%d battles, %.0f s, about %.0f s to go ", bar.c_str(), done,
                         total_, elapsed, left);
            if (done == total_) std::fprintf(stderr, "\n");
        } else {
            if (!force && now - last_ < std::chrono::seconds(5)) return;
            std::fprintf(stderr, "simulate: %d/%d battles done, %.0f s\n", done, total_, elapsed);
        }
        std::fflush(stderr);
        last_ = now;
    }

private:
    int total_;
    bool tty_;
    Clock::time_point start_;
    Clock::time_point last_{};
};

int Refuse(const std::string& why) {
    std::fprintf(stderr, "cogstorm simulate: %s\n", why.c_str());
    return kSimulateBadInput;
}

bool WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the check brings out write errors, such as a full disk, that buffering would
    // still hide.
    return static_cast<bool>(out.flush());
}

// A fresh folder for this simulate's profiles, removed when it goes out of scope.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (Base() / "cogstorm-simulate-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself and creates the folder. On failure path_
        // stays empty, which RunSimulate tests and the destructor respects.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& Path() const { return path_; }

private:
    // $TMPDIR when it is set; else shared memory where there is some, since every battle commits its
    // fresh profile many times and a commit to memory costs no disk flush; else the system's folder.
    static fs::path Base() {
        std::error_code ec;
        const char* tmp = std::getenv("TMPDIR");
        if ((!tmp || !*tmp) && fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
            return "/dev/shm";
        return fs::temp_directory_path(ec);
    }

    fs::path path_;
};

}  // namespace

// The seed depends on the run number but not on the level, so run 3 has the same seed on every
// level. Levels and upgrade profiles are thus compared over the same set of seeds.
std::uint64_t RunSeed(std::uint64_t baseSeed, int run) {
    // splitmix64 of the pair, so that neighbouring runs and neighbouring base seeds share no seeds.
    std::uint64_t z = baseSeed + 0x9e3779b97f4a7c15ull * (static_cast<std::uint64_t>(run) + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Accepts "A" or "A-B" and checks only the form; whether the levels exist is for the caller to
// decide once the content is read. On false, `first` and `last` are unchanged.
bool ParseLevelRange(const std::string& text, int& first, int& last) {
    int a = 0, b = 0;
    char dash = 0;
    int used = 0;
    // %n gives the number of characters read, which must be the whole text. For "1-30" this first
    // try reads 1 and stops after one character, so the second form is tried; it reads all four.
    // "1-30x" fails both.
    if (std::sscanf(text.c_str(), "%d%n", &a, &used) == 1 && used == static_cast<int>(text.size())) {
        first = last = a;
        return true;
    }
    if (std::sscanf(text.c_str(), "%d%c%d%n", &a, &dash, &b, &used) == 3 && dash == '-' &&
        used == static_cast<int>(text.size())) {
        first = a;
        last = b;
        return true;
    }
    return false;
}

std::vector<std::string> ResultTable(const std::vector<LevelResult>& results) {
    std::vector<std::string> lines;
    lines.emplace_back("level  runs  win rate  wave reached   kills   coins  experience  length (s)");
    for (const LevelResult& r : results) {
        char line[160];
        // The win rate is a percentage here but a fraction in the CSV: 75.0% against 0.7500.
        std::snprintf(line, sizeof line, "%5d %5d %8.1f%% %7.2f/%-5d %7.1f %7.1f %11.1f %11.1f", r.level,
                      r.runs, 100.0 * r.WinRate(), r.Mean(r.wavesReached), r.totalWaves, r.Mean(r.kills),
                      r.Mean(r.coins), r.Mean(r.experience), r.Mean(r.seconds));
        std::string text = line;
        // These notes appear only where they apply, so the columns of an ordinary row stay plain.
        if (r.unfinished > 0) text += "  (" + std::to_string(r.unfinished) + " never ended)";
        if (r.failed > 0) text += "  (" + std::to_string(r.failed) + " workers failed)";
        lines.push_back(text);
    }
    return lines;
}

std::string ResultCsv(const std::vector<LevelResult>& results) {
    std::string csv =
        "level,runs,wins,win_rate,waves,mean_wave_reached,mean_kills,mean_coins,mean_experience,"
        "mean_seconds,unfinished,failed\n";
    for (const LevelResult& r : results) {
        char line[256];
        std::snprintf(line, sizeof line, "%d,%d,%d,%.4f,%d,%.2f,%.2f,%.2f,%.2f,%.2f,%d,%d\n", r.level, r.runs,
                      r.wins, r.WinRate(), r.totalWaves, r.Mean(r.wavesReached), r.Mean(r.kills),
                      r.Mean(r.coins), r.Mean(r.experience), r.Mean(r.seconds), r.unfinished, r.failed);
        csv += line;
    }
    return csv;
}

// Checks all input first, then plays the battles, then writes the results. Returns
// kSimulateBadInput for refused input, 130 when stopped by a signal, 1 when the content, a worker
// or an output file failed, and otherwise 0.
int RunSimulate(const AppOptions& options) {
    const SimulateOptions& sim = options.simulate;
    int first = 0, last = 0;
    if (!ParseLevelRange(sim.levels, first, last))
        return Refuse("--levels " + sim.levels + ": give a range of levels A-B, such as 1-30");
    if (sim.runs < 1) return Refuse("--runs " + std::to_string(sim.runs) + ": at least one run per level");
    if (sim.jobs < 0) return Refuse("--jobs " + std::to_string(sim.jobs) + ": at least one battle at once");

    game::ContentRecords content;
    std::string fault;
    if (!game::ReadContentFiles(game::ResolveContentDir(), content, fault)) {
        std::fprintf(stderr, "cogstorm simulate: %s\n", fault.c_str());
        return 1;
    }
    // Without a map the count is 0, and the check below then refuses every range.
    const int levelCount = content.map ? static_cast<int>(content.map->waveDatas.size()) : 0;
    if (first < 1 || last > levelCount || first > last) {
        return Refuse("--levels " + sim.levels + ": no such range (the game has levels 1 to " +
                      std::to_string(levelCount) + ", first to last)");
    }
    std::optional<game::UpgradeProfile> profile;
    if (!sim.profile.empty()) {
        std::string error;
        profile = game::LoadUpgradeProfile(sim.profile, error);
        // A profile that loads but does not fit the content is reset, so both kinds of failure
        // leave through the one refusal below.
        if (profile && !game::CheckUpgradeProfile(*profile, content.fighters.player, content.weaponsDataAll,
                                                  content.perksDataAll, error)) {
            error = sim.profile + ": " + error;
            profile.reset();
        }
        if (!profile) return Refuse("--profile " + error);
    }

    // Lives until this function returns, so the folder is removed on the early returns as well.
    ScratchDir scratch;
    if (scratch.Path().empty()) {
        std::fprintf(stderr, "cogstorm simulate: no temporary folder could be made\n");
        return 1;
    }
    // hardware_concurrency may return 0 when the number is unknown; at least one job is needed or
    // no battle would ever start.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int jobs = sim.jobs > 0 ? sim.jobs : static_cast<int>(cores);

    // Ordered by level, then run: levels 3-4 with 2 runs give (3,0), (3,1), (4,0), (4,1). The
    // position here is also the position of the battle's result line.
    std::vector<Job> queue;
    for (int level = first; level <= last; ++level) {
        for (int run = 0; run < sim.runs; ++run) queue.push_back({level, run});
    }
    std::vector<LevelResult> results;
    for (int level = first; level <= last; ++level) {
        LevelResult r;
        r.level = level;
        // Taken from the content, so a level whose workers all failed still shows its number of
        // waves. The row of a level is found at `level - first`.
        r.totalWaves =
            static_cast<int>(content.map->waveDatas[static_cast<std::size_t>(level - 1)].waves.size());
        results.push_back(r);
    }

    std::printf("simulate: levels %d-%d, %d runs each, seed %llu, profile %s, %d at once\n", first, last,
                sim.runs, static_cast<unsigned long long>(sim.seed),
                sim.profile.empty() ? "(new player)" : sim.profile.c_str(), jobs);
    // Text still buffered at the fork would be copied into each worker and written again when the
    // worker flushes.
    std::fflush(stdout);
    std::fflush(stderr);

    struct sigaction stop {};
    stop.sa_handler = RequestStop;
    sigemptyset(&stop.sa_mask);
    struct sigaction oldInt {
    }, oldTerm{};
    // The previous handlers are kept and put back on both ways out of the loop.
    sigaction(SIGINT, &stop, &oldInt);
    sigaction(SIGTERM, &stop, &oldTerm);

    std::map<pid_t, Running> running;
    // Added up in run order once all are in: sums of doubles in the order the workers happen to finish
    // would differ in their last bits from one simulate to the next.
    std::vector<std::string> lines(queue.size());
    // `next` is the first job not yet handed out. `done` counts the battles that have ended as
    // well as those that could not be started, so it reaches the queue's size either way.
    std::size_t next = 0;
    int done = 0;
    std::vector<std::string> failures;
    Progress progress(static_cast<int>(queue.size()));
    progress.Show(0, true);
    while ((next < queue.size() || !running.empty()) && !gStopRequested) {
        // Fills the free slots up to `jobs`, then the code below reaps at most one worker before
        // the slots are looked at again.
        while (next < queue.size() && static_cast<int>(running.size()) < jobs && !gStopRequested) {
            const std::size_t index = next++;
            const Job job = queue[index];
            const fs::path dir =
                scratch.Path() / ("level" + std::to_string(job.level) + "-run" + std::to_string(job.run));
            std::error_code ec;
            fs::create_directories(dir, ec);
            int fds[2];
            // Without a folder or pipe the job is counted as failed and done, and the others go
            // on.
            if (ec || ::pipe(fds) != 0) {
                failures.push_back("level " + std::to_string(job.level) + " run " + std::to_string(job.run) +
                                   ": no folder or pipe for its worker");
                ++results[static_cast<std::size_t>(job.level - first)].failed;
                ++done;
                continue;
            }
            const pid_t pid = ::fork();
            if (pid == 0) {
                // The worker: its own output goes to a log beside its profile, its result up the pipe.
                ::signal(SIGINT, SIG_DFL);
                ::signal(SIGTERM, SIG_DFL);
                ::close(fds[0]);
                // If the log cannot be opened, the worker keeps the parent's output streams and
                // still plays.
                const int log = ::open((dir / "worker.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (log >= 0) {
                    ::dup2(log, STDOUT_FILENO);
                    ::dup2(log, STDERR_FILENO);
                    ::close(log);
                }
                const int code = PlayOneBattle(job, RunSeed(sim.seed, job.run), dir, profile, fds[1]);
                // Flushed by hand because _exit does not do it. _exit also runs no destructors of
                // this function, which matters: the worker holds a copy of the scratch folder
                // object, and destroying it would delete the folders of battles still running.
                std::fflush(stdout);
                std::fflush(stderr);
                ::_exit(code);
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                failures.push_back("level " + std::to_string(job.level) + ": no worker could be started");
                ++results[static_cast<std::size_t>(job.level - first)].failed;
                ++done;
                continue;
            }
            running[pid] = Running{job, index, fds[0], dir};
        }
        int status = 0;
        // WNOHANG keeps the parent from blocking here, so it can go on redrawing the progress and
        // notice a stop request; the 20 ms sleep keeps the polling cheap.
        const pid_t pid = ::waitpid(-1, &status, WNOHANG);
        if (pid <= 0) {
            progress.Show(done);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        auto it = running.find(pid);
        if (it == running.end()) continue;
        const Running worker = it->second;
        running.erase(it);
        // Reading after the worker has exited cannot leave it stuck on a full pipe, because the
        // result line is under 256 bytes and fits the pipe's buffer.
        const std::string line = ReadAll(worker.pipe);
        ::close(worker.pipe);
        LevelResult& result = results[static_cast<std::size_t>(worker.job.level - first)];
        const bool exitedClean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // A throwaway that only tests whether the line can be read. The text is kept and added to
        // the real level once all workers are in.
        LevelResult check;
        if (exitedClean && Record(line, check)) {
            lines[worker.index] = line;
        } else {
            // Also reached by a worker that exited with 0 but sent no usable line; the reason then
            // reads "exit code 0".
            ++result.failed;
            std::string why = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                                  : "exit code " + std::to_string(WEXITSTATUS(status));
            // The seed is named so the battle can be identified, and the end of the log shows what
            // the worker last said. The log has to be read before the folder is removed below.
            failures.push_back("level " + std::to_string(worker.job.level) + " run " +
                               std::to_string(worker.job.run) + " (seed " +
                               std::to_string(RunSeed(sim.seed, worker.job.run)) + "): " + why + "\n" +
                               LastLines(worker.dir / "worker.log", 8));
        }
        std::error_code ec;
        // Removed after each battle, so the scratch space holds only the folders of the running
        // ones.
        fs::remove_all(worker.dir, ec);
        ++done;
        progress.Show(done, done == static_cast<int>(queue.size()));
    }

    if (gStopRequested) {
        // All workers are told to end before any is waited for, so they stop together. Waiting for
        // each one also means none is still writing when the scratch folder is removed on return.
        for (auto& [pid, worker] : running) ::kill(pid, SIGTERM);
        for (auto& [pid, worker] : running) {
            ::waitpid(pid, nullptr, 0);
            ::close(worker.pipe);
        }
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
        std::fprintf(stderr, "\ncogstorm simulate: stopped after %d of %zu battles\n", done, queue.size());
        // 128 plus 2, the number of SIGINT, as shells report an interrupted program; SIGTERM
        // returns the same. No table or file is written.
        return 130;
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);

    for (std::size_t i = 0; i < queue.size(); ++i) {
        // An empty line belongs to a battle that failed and was counted then, so it is skipped
        // here.
        if (!lines[i].empty()) Record(lines[i], results[static_cast<std::size_t>(queue[i].level - first)]);
    }
    for (const std::string& failure : failures)
        std::fprintf(stderr, "cogstorm simulate: %s", failure.c_str());
    for (const std::string& line : ResultTable(results)) std::printf("%s\n", line.c_str());
    std::printf(
        "(wave reached: the wave being fought when the battle ended; coins: profile coins gained; length: "
        "simulated seconds)\n");
    std::fflush(stdout);

    // Failed workers do not hold back the table, CSV or chart, but the exit code shows that some
    // battles are missing from them. A CSV that cannot be written does not stop the chart either.
    int code = failures.empty() ? 0 : 1;
    if (!sim.csv.empty() && !WriteText(sim.csv, ResultCsv(results))) {
        std::fprintf(stderr, "cogstorm simulate: --csv %s: cannot be written\n", sim.csv.c_str());
        code = 1;
    }
    if (!sim.chart.empty()) {
        const std::string title =
            "Cogstorm simulate: " + std::to_string(sim.runs) + " runs per level, " +
            (sim.profile.empty() ? std::string("a new player")
                                 : "profile " + fs::path(sim.profile).filename().string());
        std::string error;
        if (!WriteResultChart(sim.chart, results, title, error)) {
            std::fprintf(stderr, "cogstorm simulate: --chart %s: %s\n", sim.chart.c_str(), error.c_str());
            code = 1;
        }
    }
    return code;
}

}  // namespace app
