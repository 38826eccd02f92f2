/*
 * Turns the words of the command line into an Options value, or throws UsageError at the first
 * thing it refuses. One pass from left to right reads flags, their values, the command word and
 * the command's own arguments. Whatever depends on the command waits until that pass has ended,
 * because flags may stand before the command word: this covers the meaning of --levels and the
 * refusal of flags that belong to another command. A new flag needs a branch in the pass and a
 * line in the help text.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace app {

namespace {

// Accepts the text only when from_chars consumes all of it: "12" passes, "12x" stops at the x and
// is refused, and so are a leading space or plus sign and a value outside T's range. For an
// unsigned T a minus sign is refused too, so --seed -1 is an error and does not wrap round.
template <class T>
T Number(const std::string& flag, const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end) throw UsageError(flag + " expects a number, got '" + text + "'");
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars takes "inf" and "nan" as valid numbers. A NaN would also slip past a caller's <=
    // 0 test, because that comparison is false for NaN.
    if (!std::isfinite(value)) throw UsageError(flag + " expects a finite number, got '" + text + "'");
  }
  return value;
}

// "Level1,Level3" as names; an empty name is refused.
std::vector<std::string> LevelNames(const std::string& text) {
  std::vector<std::string> names;
  size_t from = 0;
  // For "A,B" the first round cuts from 0 to the comma at 1; the second starts at 2, finds no
  // comma and returns both names. For "A," the second round starts at the end of the text, where
  // substr gives an empty name, so a trailing comma is refused. Repeated names are kept.
  while (true) {
    const size_t comma = text.find(',', from);
    const std::string name = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (name.empty()) throw UsageError("--levels expects level names separated by commas, got '" + text + "'");
    names.push_back(name);
    if (comma == std::string::npos) return names;
    from = comma + 1;
  }
}

// Options that mean something to playing only (balance plays headless runs of its own).
bool PlayOnly(const std::string& flag) {
  return flag == "--headless" || flag == "--seconds" || flag == "--prefs" || flag == "--trace" || flag == "--input" ||
         flag == "--autoplay" || flag == "--gizmos" || flag == "--size" || flag == "--screenshot" || flag == "--scene";
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& argv) {
  Options o;
  bool commandSeen = false;
  std::optional<std::string> levelsText;  // read once the command is known: a count, or balance's names
  std::vector<std::string> flags;         // the options given, to refuse those of another command
  // runs starts at 10, so its value cannot tell whether --runs was given; jobs is an optional and
  // can.
  bool runsGiven = false;
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    // Moves i on to the value, so the loop does not read that word as a flag. The next word is
    // taken whatever it looks like: in "--trace --headless" the file is named --headless. a still
    // refers to the flag, so the messages name it.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= argv.size()) throw UsageError(a + " expects a value");
      return argv[++i];
    };
    if (!a.empty() && a[0] == '-') flags.push_back(a);
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--seconds") {
      o.seconds = Number<double>(a, value());
      if (*o.seconds <= 0) throw UsageError("--seconds expects a positive number");
    } else if (a == "--levels") {
      levelsText = value();
    } else if (a == "--runs") {
      o.runs = Number<int>(a, value());
      if (o.runs <= 0) throw UsageError("--runs expects a positive number");
      runsGiven = true;
    } else if (a == "--jobs") {
      o.jobs = Number<int>(a, value());
      if (*o.jobs <= 0) throw UsageError("--jobs expects a positive number");
    } else if (a == "--scene") {
      o.scene = value();
      if (o.scene.empty()) throw UsageError("--scene expects the name of an example scene (see 'pinball examples')");
    } else if (a == "--assets") {
      o.assets = value();
    } else if (a == "--prefs") {
      o.prefs = value();
    } else if (a == "--seed") {
      o.seed = Number<unsigned>(a, value());
    } else if (a == "--trace") {
      o.trace = value();
    } else if (a == "--input") {
      o.input = value();
    } else if (a == "--record") {
      o.record = value();
      // Empty stands for "not given" in the checks after the loop, so an empty name would pass for
      // no --record at all.
      if (o.record.empty()) throw UsageError("--record expects the file to write the input to");
    } else if (a == "--watch") {
      o.watch = true;
    } else if (a == "--screenshot") {
      o.screenshot = value();
    } else if (a == "--plot") {
      o.plot = value();
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--gizmos") {
      o.gizmos = true;
    } else if (a == "--msaa") {
      const std::string& s = value();
      if (s != "0" && s != "2" && s != "4") throw UsageError("--msaa expects 0, 2 or 4 samples, got '" + s + "'");
      // The test above leaves a single digit, so '4' - '0' gives 4.
      o.msaa = s[0] - '0';
    } else if (a == "--exit-after-first-frame") {
      o.exitAfterFirstFrame = true;
    } else if (a == "--size") {
      const std::string& s = value();
      const auto x = s.find('x');
      if (x == std::string::npos) throw UsageError("--size expects WIDTHxHEIGHT, got '" + s + "'");
      // "800x600" splits at index 3 into 800 and 600. A missing half, or a second x as in
      // "800x600x2", is refused by Number.
      o.width = Number<int>(a, s.substr(0, x));
      o.height = Number<int>(a, s.substr(x + 1));
      if (o.width < 16 || o.height < 16) throw UsageError("--size is too small: '" + s + "'");
    } else if (o.command == Command::Prefs && (a == "--int" || a == "--float" || a == "--string")) {
      // Kept in its place among the arguments, since RunPrefsCommand reads the kind from the
      // fourth word, as in "set k 5 --int". This branch applies only once prefs has been read;
      // before that, --int is an unknown option.
      o.args.push_back(a);
    } else if (a == "--help" || a == "-h") {
      o.command = Command::Help;
    } else if (!a.empty() && a[0] == '-') {
      throw UsageError("unknown option '" + a + "' (see --help)");
    } else if (!commandSeen && (a == "prefs" || a == "validate" || a == "play" || a == "analytics" || a == "examples" ||
                                a == "balance")) {
      // Only the first such word is the command. After prefs, a later one is an argument, so
      // "prefs get play" asks for the key play.
      commandSeen = true;
      o.command = a == "prefs"       ? Command::Prefs
                  : a == "validate"  ? Command::Validate
                  : a == "analytics" ? Command::Analytics
                  : a == "examples"  ? Command::Examples
                  : a == "balance"   ? Command::Balance
                                     : Command::Play;
    } else if (commandSeen && o.command != Command::Play) {
      o.args.push_back(a);
    } else {
      throw UsageError("unexpected argument '" + a + "' (see --help)");
    }
  }
  if (o.command == Command::Balance) {
    // flags was filled from the whole line, so a playing option is refused on either side of the
    // word balance.
    for (const std::string& flag : flags)
      if (PlayOnly(flag))
        throw UsageError(
            "balance takes --runs N, --seed S, --levels NAME,..., --plot FILE, --jobs N and --assets DIR, "
            "not " +
            flag);
    if (!o.args.empty()) throw UsageError("balance takes no arguments, got '" + o.args.front() + "'");
    // The same text has two meanings: for balance, "3" is a level named 3; for the other commands
    // it is a count of 3.
    if (levelsText) o.levelNames = LevelNames(*levelsText);
  } else if (levelsText) {
    o.levels = Number<int>("--levels", *levelsText);
    if (*o.levels <= 0) throw UsageError("--levels expects a positive number");
  }
  // Help is let through, so "--runs 5 --help" still gets the help. With both options given, the
  // message names --runs.
  if ((runsGiven || o.jobs) && o.command != Command::Balance && o.command != Command::Help)
    throw UsageError(std::string(runsGiven ? "--runs" : "--jobs") + " belongs to the balance command");
  if (o.command == Command::Validate && !o.args.empty()) throw UsageError("validate takes no arguments");
  if (o.command == Command::Examples && !o.args.empty()) throw UsageError("examples takes no arguments");
  if (!o.scene.empty() && o.command != Command::Play && o.command != Command::Help)
    throw UsageError("--scene belongs to playing: pinball --scene NAME [options]");
  if ((!o.record.empty() || o.watch) && o.command != Command::Play && o.command != Command::Help)
    throw UsageError("--record and --watch belong to playing: pinball [--record FILE] [--watch] [options]");
  if (!o.plot.empty() && o.command != Command::Analytics && o.command != Command::Balance)
    throw UsageError("--plot belongs to the analytics and balance commands");
  return o;
}

// The defaults in this text, such as 10 runs and 540x960, repeat by hand those in Options, so a
// change to one needs the other.
std::string UsageText() {
  return R"(usage: pinball [play] [options]
       pinball --scene NAME [options]   play one example scene of assets/examples/build.json
       pinball examples [--assets DIR]  list the example scenes, one a line
       pinball prefs list | get KEY | set KEY VALUE [--int|--float|--string] | delete KEY  [--prefs FILE]
       pinball validate [--assets DIR]   check the build, the examples, every template and data asset
       pinball analytics [--prefs FILE] [--plot FILE]   level completes and fails, most failed first
       pinball balance [--runs N] [--seed S] [--levels NAME,...] [--plot FILE] [--jobs N]
                                         the bot plays every level N times (default 10): win rate,
                                         times and taps per level, most out of the 30-90 % band first

options:
  --headless        no window; run for --seconds N (default 10) or until --levels K outcomes
  --scene NAME      play the example scene NAME (the build is the examples' build list)
  --seconds N       seconds of game time to run headless
  --levels K        stop after K level outcomes (success or fail)
  --assets DIR      the assets folder (with build.json)
  --prefs FILE      the preference store (default: the player's data folder)
  --seed N          seed of the random source (runs repeat exactly)
  --trace FILE      write every message-bus publication as one JSON line
  --input FILE      play a script (lines 'TIME tap X Y', 'TIME down|move|up ID X Y', 'TIME key NAME',
                    'TIME wheel NOTCHES') or a --record file
  --record FILE     write the session's input (window, bot or script) as an --input script with
                    times; with the same --seed and --assets it plays the same game again
  --watch           reload the current level when its scene, template or data files change on disk;
                    a broken edit keeps the old level and shows what is wrong
  --autoplay        let the bot play
  --gizmos          developer mode: draw the debug drawers' gizmos (bumper spheres, gate centres,
                    ball trails) over the scene; in a window the G key cycles off, all, selected
                    (selected: the gizmos of the object under the last tap)
  --size WxH        screen size in pixels (default 540x960)
  --screenshot FILE write a PNG of the last frame
  --msaa 0|2|4      multisampling (default: 4 on a GPU, 0 on a software renderer such as llvmpipe)
  --exit-after-first-frame
                    quit once the first frame (the first level) is on screen; headless, once it
                    would be: measures the launch
)";
}

}  // namespace app
