/*
 * Plays each chosen level many times in child processes and reports how often the bot wins. Levels
 * come from the build list, and each level and run pair becomes a queued job with its own seed and
 * folder. One loop starts jobs up to a limit, waits for a child to end and reads that child's
 * trace and printed output. Results are stored by level and run, so the order in which children
 * finish does not affect the report. The first failure or an interrupt stops new starts, and the
 * children already running are still waited for.
 */
#include "app/balance_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <regex>
#include <thread>

#include "app/balance_report.h"
#include "app/game.h"
#include "engine/data/build_list.h"
#include "engine/data/load_error.h"
#include "engine/platform/prefs_store.h"
#include "services/analytics/chart_canvas.h"
#include "services/analytics/level_outcome_report.h"

// POSIX leaves this declaration to the program; Spawn passes it on so that each run inherits the
// environment.
extern char** environ;

namespace app {

namespace {

namespace fs = std::filesystem;

// Game time one run may take; a level still undecided then counts as not won.
constexpr double kRunSeconds = 300.0;

// The handler only sets this flag, since very little else is allowed inside a signal handler. The
// scheduling loop polls it before each start.
std::atomic<bool> interrupted{false};
void OnInterrupt(int) { interrupted = true; }

// A level scene's name and number; the number also feeds the run's seed.
struct Level {
  std::string name;
  int index = 0;  // the number at the end of its name, which the progress record names
};

// The level scenes of the build in build order, found by name as the level flow finds them.
std::vector<Level> LevelsOf(const std::vector<engine::BuildEntry>& build) {
  // The digits must end the name: "Level12" gives 12, while "Level12b" is no level. Text before
  // "Level" is allowed, and leading zeros vanish, so "Level07" gives 7.
  static const std::regex kLevel("Level(\\d+)$");
  std::vector<Level> levels;
  for (const auto& entry : build) {
    std::smatch m;
    if (std::regex_search(entry.name, m, kLevel)) levels.push_back({entry.name, std::stoi(m[1].str())});
  }
  return levels;
}

// One run to play. The pair of level and run is also the position of its result in the results
// table.
struct Job {
  size_t level = 0;  // position in the levels played
  int run = 0;
  unsigned seed = 0;
  fs::path dir;
};

// A temporary folder for the runs' files, removed with them.
class RunFolder {
 public:
  RunFolder() {
    // mkdtemp replaces the six X characters in this buffer with a unique suffix, so the string
    // holds the real path only after the call.
    std::string pattern = (fs::temp_directory_path() / "pinball-balance-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for the runs");
    path_ = pattern;
  }
  ~RunFolder() {
    // With an error code, a file that cannot be deleted is ignored instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // A copy would delete the same folder a second time, possibly while runs still use it.
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Starts one headless run of one level; its output goes to files in the job's folder.
pid_t Spawn(const std::string& executable, const std::string& assets, const Job& job, const Level& level) {
  fs::create_directories(job.dir);
  const std::string prefs = (job.dir / "prefs.sqlite").string();
  // The run starts at this level: progress names it, as a player's saved progress would.
  engine::OpenSqlitePrefs(prefs)->SetString(
      "LevelInfo", "{\"CurrentLevelIndex\":" + std::to_string(level.index) + ",\"FakeLevelIndex\":0}");
  std::vector<std::string> args{executable,
                                "--headless",
                                "--autoplay",
                                "--levels",
                                "1",
                                "--seconds",
                                std::to_string(static_cast<int>(kRunSeconds)),
                                "--assets",
                                assets,
                                "--prefs",
                                prefs,
                                "--seed",
                                std::to_string(job.seed),
                                "--trace",
                                (job.dir / "trace.jsonl").string()};
  // These pointers refer to the strings in args, so args must not change or go away before
  // posix_spawn returns. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string outPath = (job.dir / "out.txt").string(), errPath = (job.dir / "err.txt").string();
  // The child reads nothing from the terminal, and its two outputs stay apart: ReadRun looks for
  // the tap count in out.txt, and error messages quote the end of err.txt.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawn returns the error number itself, which is why strerror gets the result and not
  // errno. The path is used as given, without a search through PATH.
  const int failed = posix_spawn(&pid, executable.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed) throw std::runtime_error("cannot start '" + executable + "': " + std::strerror(failed));
  return pid;
}

// Gives the last line that is not empty, or an empty string when the file is missing or blank.
std::string LastLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

// Reads a finished run: the trace's start and first outcome, the bot's taps from the output.
// Throws std::runtime_error for a run that did not end as a run of the game does.
BalanceRun ReadRun(const Job& job) {
  BalanceRun run;
  std::ifstream trace(job.dir / "trace.jsonl");
  std::optional<double> started;
  for (std::string line; std::getline(trace, line);) {
    if (line.empty()) continue;
    // Parsing without exceptions turns a malformed line into a discarded value, so a line cut off
    // in the middle is skipped and the rest of the trace still counts.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.contains("event") || !j.contains("time")) continue;
    const std::string event = j["event"].get<std::string>();
    const double time = j["time"].get<double>();
    // Only the first start counts. With a start at 1.5 and a success at 61.5, the run lasted 60
    // seconds; an outcome without a start is measured from 0.
    if (event == "OhcLevelEvents.OnStart" && !started) started = time;
    if (event == "OhcLevelEvents.OnSuccess" || event == "OhcLevelEvents.OnFail") {
      run.outcome = event == "OhcLevelEvents.OnSuccess" ? BalanceRun::Outcome::Won : BalanceRun::Outcome::Lost;
      run.seconds = time - started.value_or(0.0);
      // Later outcomes in the same trace are ignored.
      break;
    }
  }
  // Without an outcome the run is taken to have used the whole time limit: a start at 2 gives 298
  // seconds. SummarizeLevel leaves this time out of its quantiles.
  if (run.outcome == BalanceRun::Outcome::Undecided) run.seconds = kRunSeconds - started.value_or(0.0);
  // This must match the sentence the game prints. If the wording there changes, every run is
  // rejected below for lack of a tap count.
  static const std::regex kTaps("the bot made (\\d+) flipper taps");
  std::ifstream out(job.dir / "out.txt");
  bool counted = false;
  for (std::string line; std::getline(out, line);) {
    std::smatch m;
    if (std::regex_search(line, m, kTaps)) {
      run.taps = std::stoi(m[1].str());
      counted = true;
    }
  }
  if (!counted) throw std::runtime_error("the run printed no tap count: " + LastLine(job.dir / "err.txt"));
  return run;
}

// "12/320 runs" on one line that rewrites itself.
void Progress(std::ostream& err, size_t done, size_t total, int jobs) {
  err << "\rpinball balance: " << done << '/' << total << " runs (" << jobs << " at once)" << std::flush;
}

}  // namespace

unsigned BalanceRunSeed(unsigned seed, int levelIndex, int run) {
  // splitmix64 over the three numbers
  uint64_t x = (static_cast<uint64_t>(seed) << 32) ^ (static_cast<uint64_t>(static_cast<uint32_t>(levelIndex)) << 16) ^
               static_cast<uint64_t>(static_cast<uint32_t>(run));
  // Without this addition, seed 0, level 0 and run 0 would stay 0 through all the steps that
  // follow.
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  return static_cast<unsigned>(x & 0xFFFFFFFFu);
}

int RunBalanceCommand(const Options& options, const std::string& executable, std::ostream& out, std::ostream& err) {
  const std::string assets = AssetFolder(options);
  // Checked first, so a wrong assets folder gets a hint about the option before any run starts.
  if (!fs::is_regular_file(fs::path(assets) / engine::kBuildFile)) {
    err << "pinball balance: no build.json in the assets folder '" << assets << "' (use --assets DIR)\n";
    return 1;
  }
  std::vector<Level> levels;
  try {
    levels = LevelsOf(engine::ReadBuild(assets));
  } catch (const engine::SceneLoadError& e) {
    err << e.what() << '\n';
    return 1;
  }
  if (levels.empty()) {
    err << "pinball balance: the build has no level scenes\n";
    return 1;
  }
  // The chosen levels keep the build's order whatever order the option names them in, and a name
  // given twice is played once. One unknown name stops the command, with the valid names listed.
  if (!options.levelNames.empty()) {
    std::vector<Level> chosen;
    for (const Level& level : levels)
      if (std::find(options.levelNames.begin(), options.levelNames.end(), level.name) != options.levelNames.end())
        chosen.push_back(level);
    for (const std::string& name : options.levelNames)
      if (std::none_of(levels.begin(), levels.end(), [&](const Level& l) { return l.name == name; })) {
        std::string names;
        for (const Level& l : levels) names += (names.empty() ? "" : ", ") + l.name;
        err << "pinball balance: no level '" << name << "' in the build; the levels are " << names << '\n';
        return 2;
      }
    levels = chosen;
  }
  // hardware_concurrency may return 0 when the count is unknown.
  const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  // The smallest limit wins: 16 requested jobs on 8 cores, with 3 levels of 2 runs each, give 6.
  const int jobs =
      std::max(1, std::min({options.jobs.value_or(cores), cores, static_cast<int>(levels.size()) * options.runs}));

  std::vector<Job> queue;
  // Held until the function returns, because the results and the error messages are read from
  // files inside it.
  std::unique_ptr<RunFolder> folder;
  try {
    folder = std::make_unique<RunFolder>();
  } catch (const std::exception& e) {
    err << "pinball balance: " << e.what() << '\n';
    return 1;
  }
  // The seed uses the level's own number, not its position here, so playing a subset repeats the
  // same games as playing the full build.
  for (size_t l = 0; l < levels.size(); ++l)
    for (int r = 0; r < options.runs; ++r)
      queue.push_back({l, r, BalanceRunSeed(options.seed, levels[l].index, r),
                       folder->Path() / (levels[l].name + "-" + std::to_string(r))});

  std::vector<std::vector<BalanceRun>> results(levels.size(), std::vector<BalanceRun>(options.runs));
  // Maps a child's process id to its job. The pointers refer to elements of queue, which must not
  // grow or be reordered from here on.
  std::map<pid_t, const Job*> running;
  std::string failure;
  size_t next = 0, done = 0;
  // The flag outlives a call, so an earlier interrupt has to be cleared before the handlers go in.
  interrupted = false;
  auto* oldInt = std::signal(SIGINT, OnInterrupt);
  auto* oldTerm = std::signal(SIGTERM, OnInterrupt);
  Progress(err, 0, queue.size(), jobs);
  while (next < queue.size() || !running.empty()) {
    // Fills the free places. After a failure or an interrupt nothing more is started, and the
    // outer loop only collects what is still running.
    while (failure.empty() && !interrupted && next < queue.size() && static_cast<int>(running.size()) < jobs) {
      const Job& job = queue[next++];
      try {
        // If Spawn throws, no entry is added, so the map holds only children that really started.
        running[Spawn(executable, assets, job, levels[job.level])] = &job;
      } catch (const std::exception& e) {
        failure = e.what();
      }
    }
    // Jobs may remain in the queue here, but a failure or an interrupt keeps them from starting
    // and no child is left to wait for.
    if (running.empty()) break;
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      // A signal cut the wait short; going round again lets the loop see the interrupt flag.
      if (errno == EINTR) continue;
      failure = std::string("waiting for a run: ") + std::strerror(errno);
      break;
    }
    const auto it = running.find(pid);
    // Waiting for -1 collects any child of this process, including one this loop did not start.
    if (it == running.end()) continue;
    const Job& job = *it->second;
    running.erase(it);
    const std::string what =
        levels[job.level].name + " run " + std::to_string(job.run) + " (seed " + std::to_string(job.seed) + ")";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      // Only the first failure is kept. After an interrupt, a child that ends badly is not
      // reported as a failure of its own.
      if (failure.empty() && !interrupted)
        failure = what + " ended with " +
                  (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                     : "signal " + std::to_string(WTERMSIG(status))) +
                  ": " + LastLine(job.dir / "err.txt");
      continue;
    }
    try {
      results[job.level][job.run] = ReadRun(job);
    } catch (const std::exception& e) {
      if (failure.empty()) failure = what + ": " + e.what();
      continue;
    }
    ++done;
    Progress(err, done, queue.size(), jobs);
  }
  // The former handlers come back before the report is written, so from here on a signal acts as
  // it did before the call.
  std::signal(SIGINT, oldInt);
  std::signal(SIGTERM, oldTerm);
  err << '\n';
  // Tested before failure, so an interrupted batch gives 130, the shell's convention of 128 plus
  // SIGINT's number 2. SIGTERM ends with the same code.
  if (interrupted) {
    err << "pinball balance: interrupted after " << done << " of " << queue.size() << " runs\n";
    return 130;
  }
  if (!failure.empty()) {
    err << "pinball balance: " << failure << '\n';
    return 1;
  }

  std::vector<BalanceRow> rows;
  for (size_t l = 0; l < levels.size(); ++l) rows.push_back(SummarizeLevel(levels[l].name, results[l]));
  // Sorting breaks the match between row position and level index. This copy keeps it for the
  // undecided list and for the chart, which shows levels in build order.
  const std::vector<BalanceRow> inBuildOrder = rows;
  SortMostOutOfBandFirst(rows);
  out << "pinball balance: " << options.runs << (options.runs == 1 ? " run" : " runs") << " per level, seed "
      << options.seed << '\n';
  WriteBalanceTable(rows, out);
  // An undecided run is a table that can keep a ball for ever: its seeds replay it
  // (pinball --headless --autoplay --seed N, starting at that level).
  for (size_t l = 0; l < levels.size(); ++l) {
    const BalanceRow& r = inBuildOrder[l];
    if (!r.undecided) continue;
    out << r.level << ": " << r.undecided << " of " << r.runs << " runs still undecided after "
        << static_cast<int>(kRunSeconds) << " s (counted as not won; seeds";
    // Walks the queue rather than the results, because the seeds are stored in the jobs.
    for (const Job& job : queue)
      if (job.level == l && results[l][job.run].outcome == BalanceRun::Outcome::Undecided) out << ' ' << job.seed;
    out << ")\n";
  }
  if (!options.plot.empty()) {
    std::string warning;
    try {
      WriteBalanceChart(inBuildOrder, options.plot, kDefaultChartFont, &warning);
    } catch (const std::exception& e) {
      err << "pinball balance: " << e.what() << '\n';
      return 1;
    }
    if (!warning.empty()) err << "pinball balance: " << warning << " (install fonts-dejavu-core)\n";
    out << "pinball balance: chart written to " << options.plot << '\n';
  }
  return 0;
}

}  // namespace app
