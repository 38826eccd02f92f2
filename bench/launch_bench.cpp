// Launch time of the game against the floor of any SDL2 + GLES program: each is started as a
// process of its own, told to exit after its first presented frame, and timed from the start of
// the process to the line it prints once that frame is swapped. The runs alternate (floor,
// game, floor, game, ...) after one unmeasured warm-up of each, and the ratio is taken between
// the medians:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/bench/launch_bench [--runs N]
//   ratio launch : floor = 1.21
//
// It needs a display (X11 or Wayland); without one it says so and exits with 2.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  bool ok = false;
  double firstFrameMs = 0;  // from the start of the process to its "first frame" line
  double exitMs = 0;        // from the start of the process to its exit
  std::string output;       // what it wrote (standard output and error), for a failure
};

// Starts `argv`, reads its output until a line holding `marker`, then waits for its exit.
Run Launch(const std::vector<std::string>& argv, const std::string& marker) {
  Run run;
  int fds[2];
  if (pipe(fds) != 0) {
    run.output = std::string("pipe: ") + std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const Clock::time_point start = Clock::now();
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    run.output = "cannot start " + argv[0] + ": " + std::strerror(spawned);
    return run;
  }
  std::optional<double> firstFrame;
  char buffer[4096];
  size_t scanned = 0;
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<size_t>(n));
    if (!firstFrame) {
      // Only whole lines count, and each is looked at once.
      const size_t end = run.output.rfind('\n');
      if (end != std::string::npos && end >= scanned) {
        if (run.output.substr(scanned, end - scanned).find(marker) != std::string::npos)
          firstFrame = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        scanned = end + 1;
      }
    }
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.exitMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  run.ok = firstFrame && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (firstFrame) run.firstFrameMs = *firstFrame;
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

struct Program {
  const char* label;
  std::vector<std::string> argv;
  std::string marker;
  std::vector<double> firstFrame, exit;
};

bool Measure(Program& p, bool keep) {
  const Run r = Launch(p.argv, p.marker);
  if (!r.ok) {
    std::fprintf(stderr, "launch_bench: %s did not present a frame and exit cleanly:\n%s\n", p.label, r.output.c_str());
    return false;
  }
  if (keep) {
    p.firstFrame.push_back(r.firstFrameMs);
    p.exit.push_back(r.exitMs);
  }
  return true;
}

void Report(const Program& p) {
  const auto [lo, hi] = std::minmax_element(p.firstFrame.begin(), p.firstFrame.end());
  std::printf("%-7s first frame on screen: median %7.1f ms (min %.1f, max %.1f); exit: median %.1f ms\n", p.label,
              Median(p.firstFrame), *lo, *hi, Median(p.exit));
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 11;
  std::string pinball = PINBALL_EXECUTABLE, floor = LAUNCH_FLOOR_EXECUTABLE, assets = PINBALL_ASSET_DIR;
  std::vector<std::string> extra;  // more options for the game (--msaa 0, --size 720x1280, ...)
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "launch_bench: %s expects a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--runs") {
      runs = std::atoi(value().c_str());
    } else if (a == "--pinball") {
      pinball = value();
    } else if (a == "--floor") {
      floor = value();
    } else if (a == "--assets") {
      assets = value();
    } else if (a == "--") {
      extra.assign(argv + i + 1, argv + argc);
      break;
    } else {
      std::fprintf(stderr,
                   "usage: launch_bench [--runs N] [--pinball FILE] [--floor FILE] [--assets DIR] [-- GAME OPTIONS]\n");
      return 2;
    }
  }
  if (runs < 1) {
    std::fprintf(stderr, "launch_bench: --runs expects a positive number\n");
    return 2;
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland)) {
    std::fprintf(stderr,
                 "launch_bench: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run it under\n"
                 "  xvfb-run -a -s \"-screen 0 1280x1024x24\" %s\n",
                 argv[0]);
    return 2;
  }

  // The game keeps its progress in a store of its own, made by the warm-up run: every measured
  // launch is that of a player who has played before.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("launch_bench." + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  Program game{"launch",
               {pinball, "--exit-after-first-frame", "--assets", assets, "--prefs", (dir / "prefs.sqlite").string()},
               "pinball: first frame",
               {},
               {}};
  game.argv.insert(game.argv.end(), extra.begin(), extra.end());
  Program bare{"floor", {floor}, "launch_floor: first frame", {}, {}};

  bool ok = Measure(bare, false) && Measure(game, false);
  for (int i = 0; ok && i < runs; ++i) ok = Measure(bare, true) && Measure(game, true);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (!ok) return 1;
  std::printf("%d runs each\n", runs);
  Report(bare);
  Report(game);
  std::printf("ratio launch : floor = %.2f\n", Median(game.firstFrame) / Median(bare.firstFrame));
  return 0;
}
