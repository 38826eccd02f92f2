// Tap scripts (--input FILE): any text is either refused with a ScriptInputError or read into
// steps in time order that then play through the input system without fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/input/script_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::ScriptInput script;
  try {
    script = engine::ScriptInput::Parse(text, "fuzz.txt");
  } catch (const engine::ScriptInputError&) {
    return 0;
  }
  const auto& steps = script.Steps();
  for (size_t i = 1; i < steps.size(); ++i)
    if (steps[i].time < steps[i - 1].time) std::abort();  // times never decrease

  engine::ApplicationOptions options;
  options.echoLog = false;
  engine::Application app(options);
  auto& played = engine::Input::Of(app).AddSource(std::make_unique<engine::ScriptInput>(std::move(script)));
  // Each frame applies every step whose time has come; a script far in the future is cut short.
  for (int frame = 0; frame < 64 && !played.Finished(); ++frame) app.Frame(0.25);
  return 0;
}
