#include "app/window_loop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "app/first_picture.h"
#include "app/game.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/sdl/window_input.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/driver_allocations.h"
#include "engine/render/gl_window.h"
#include "engine/render/png_writer.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/ui_system.h"

namespace app {

namespace {

constexpr double kTargetFrame = 1.0 / 60.0;  // the cap when vsync is not available
constexpr double kMaxFrame = 0.1;            // a longer pause (a dragged window) counts as this
// The shape the tables are made for (portrait 9:16).
constexpr int kTableWidth = 540;
constexpr int kTableHeight = 960;
// Close to the start of the process: launch times are measured from here.
const std::chrono::steady_clock::time_point kLaunched = std::chrono::steady_clock::now();

engine::RendererOptions RendererOptionsFor(const Options& options) {
  engine::RendererOptions r;
  r.fontFolders.push_back(std::filesystem::path(AssetFolder(options)) / "fonts");
  r.samples = options.msaa;
  r.programCache = ProgramCacheFolderFor(options.prefs.empty() ? engine::DefaultPrefsPath() : options.prefs);
  return r;
}

void WriteScreenshot(engine::Renderer& renderer, const std::string& path) {
  int w = 0, h = 0;
  const auto pixels = renderer.ReadPixels(w, h);
  engine::WritePng(path, w, h, pixels);
}

}  // namespace

std::filesystem::path ProgramCacheFolderFor(const std::string& prefsPath) {
  return std::filesystem::path(prefsPath).replace_extension(".programs");
}

Screen::~Screen() {
  // The renderer frees its GL objects in the window's context, wherever the screen ends.
  if (window && renderer) window->MakeContextCurrent();
  renderer.reset();
  window.reset();
}

std::future<Screen> OpenScreenAsync(const Options& options) {
  engine::WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  engine::RendererOptions ro = RendererOptionsFor(options);
  // The fonts are read on a thread of their own while the GL driver starts.
  std::future<engine::Fonts> fonts =
      std::async(std::launch::async, [folders = ro.fontFolders] { return engine::Fonts::Load(folders); });
  return std::async(std::launch::async, [wo, ro = std::move(ro), fonts = std::move(fonts)]() mutable {
    // What this thread (the GL driver's and SDL's start) allocates for the process is not a leak.
    const engine::IgnoreDriverAllocations ignore;
    Screen screen;
    screen.window = engine::GlWindow::Open(wo);
    screen.renderer = std::make_unique<engine::Renderer>(screen.window->IsEs(), ro, fonts.get());
    screen.window->ReleaseContext();
    return screen;
  });
}

int RunWindowLoop(engine::Application& app, const Options& options, const std::function<bool()>& stop,
                  const std::function<bool()>& done, std::ostream& out, std::ostream& err,
                  std::future<Screen> opening) {
  using Clock = std::chrono::steady_clock;
  if (!opening.valid()) opening = OpenScreenAsync(options);

  // The first picture on screen is the first scene the player plays (the first level): until
  // the start has settled, frames run but nothing is drawn or shown. The first of them run
  // while the window opens.
  FirstPicture firstPicture(app);
  Clock::time_point last = Clock::now();
  bool firstFrame = true;
  auto startFrame = [&] {
    const Clock::time_point now = Clock::now();
    const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kMaxFrame);
    last = now;
    app.Frame(firstFrame ? kTargetFrame : dt);
    firstFrame = false;
    return now;
  };
  bool settled = false;
  while (!app.QuitRequested() && !stop() && opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    startFrame();
    if ((settled = firstPicture.Ready())) break;
    // The start is quick (a few frames); past those, wait for a slow level file at 60 fps.
    if (firstPicture.FramesBefore() > 3) SDL_Delay(static_cast<Uint32>(kTargetFrame * 1000.0));
  }

  // While the window still opens, the text of the first picture is baked into glyph atlases here
  // (the GL thread would bake them at the first frame, on the way to the first picture).
  std::vector<engine::BakedAtlas> baked;
  if (settled && opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    try {
      baked = engine::BakeAtlasesFor(engine::Fonts::Load(RendererOptionsFor(options).fontFolders),
                                     engine::UiSystem::Of(app).BuildDrawList());
    } catch (const engine::RenderError&) {
      baked.clear();  // the renderer bakes them itself, or says what is wrong with the fonts
    }
  }
  Screen screen;
  try {
    screen = opening.get();
  } catch (const engine::RenderError& e) {
    err << "pinball: " << e.what() << " (use --headless to play without a window)\n";
    return 1;
  }
  std::unique_ptr<engine::GlWindow>& window = screen.window;
  std::unique_ptr<engine::Renderer>& renderer = screen.renderer;
  window->MakeContextCurrent();
  renderer->AdoptGlyphAtlases(std::move(baked));
  out << "pinball: " << window->Description() << (window->VsyncOn() ? ", vsync" : ", 60 fps cap") << '\n';

  auto& input = engine::Input::Of(app);
  auto& windowInput = input.AddSource(std::make_unique<engine::WindowInput>());
  engine::ScreenArea area;
  auto fit = [&] {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    window->DrawableSize(dw, dh);
    window->WindowSize(ww, wh);
    area = engine::FitScreen(dw, dh, kTableWidth, kTableHeight);
    input.SetScreenSize(area.width, area.height);
    windowInput.SetScreenArea(ww, wh, dw, dh, area.x, area.y, area.width, area.height);
  };
  fit();

  bool shown = false;
  int code = 0;
  bool exposed = true;  // the window needs the picture again (shown, uncovered, resized)
  // The player (or the window manager) closed the window, or another X client destroyed it:
  // that is a quit like any other, and nothing more is drawn into the window or read back from
  // it, not even for --screenshot.
  bool closed = false;
  // --seconds and --levels end the run only once the first picture is on screen.
  while (!app.QuitRequested() && !stop() && !(shown && done())) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) closed = true;
      if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) fit();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          exposed = true;
      }
      windowInput.Handle(e);
    }
    if (window->Destroyed()) closed = true;
    if (closed) {
      app.RequestQuit();
      break;  // before the frame: no GL call after the close
    }
    const Clock::time_point now = startFrame();
    if (!settled && !(settled = firstPicture.Ready())) {
      // The start is quick (a few frames); past those, wait for a slow level file at 60 fps.
      if (firstPicture.FramesBefore() > 3) SDL_Delay(static_cast<Uint32>(kTargetFrame * 1000.0));
      continue;
    }
    bool swapped = false;
    try {
      // A still picture (a screen waiting for a tap) is neither drawn nor shown again.
      int dw = 0, dh = 0;
      window->DrawableSize(dw, dh);
      if (renderer->DrawToWindow(app, dw, dh, area.x, area.y, area.width, area.height, exposed)) {
        window->Swap();
        swapped = true;
        exposed = false;
      }
    } catch (const engine::RenderError& ex) {
      err << "pinball: " << ex.what() << '\n';
      code = 1;
      break;
    }
    if (!shown && swapped) {
      shown = true;
      out << "pinball: first frame after "
          << std::chrono::duration<double, std::milli>(Clock::now() - kLaunched).count() << " ms (frame "
          << app.GetTime().frameCount << ")" << std::endl;
      if (options.exitAfterFirstFrame) {
        app.RequestQuit();
        break;
      }
    }
    if (!swapped || !window->VsyncOn()) {
      // Sleep off the rest of the frame so that an idle screen does not keep a core busy.
      const double spent = std::chrono::duration<double>(Clock::now() - now).count();
      if (spent < kTargetFrame) SDL_Delay(static_cast<Uint32>((kTargetFrame - spent) * 1000.0));
    }
  }
  if (closed && !options.screenshot.empty()) out << "pinball: no screenshot: the window was closed\n";
  if (code == 0 && !closed && !options.screenshot.empty()) {
    try {
      // The whole window, as the player sees it (with the bands beside a fitted screen): drawn
      // again, since the last swap left the back buffer undefined.
      int dw = 0, dh = 0;
      window->DrawableSize(dw, dh);
      renderer->DrawToWindow(app, dw, dh, area.x, area.y, area.width, area.height, true);
      engine::WritePng(options.screenshot, dw, dh, renderer->ReadPresented(dw, dh));
    } catch (const engine::RenderError& ex) {
      err << "pinball: " << ex.what() << '\n';
      code = 1;
    }
  }
  input.RemoveSource(windowInput);
  return code;
}

bool WriteHeadlessScreenshot(engine::Application& app, const Options& options, const std::string& path,
                             std::ostream& err) {
  try {
    engine::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.visible = false;
    wo.vsync = false;
    auto window = engine::GlWindow::Open(wo);
    engine::Renderer renderer(window->IsEs(), RendererOptionsFor(options));
    const auto& screen = engine::Input::Of(app);
    renderer.Draw(app, screen.ScreenWidth(), screen.ScreenHeight());
    WriteScreenshot(renderer, path);
    return true;
  } catch (const engine::RenderError& e) {
    err << "pinball: no screenshot: " << e.what() << '\n';
    return false;
  }
}

}  // namespace app
