// Another X client for the tests: x_destroy_window PID DELAY_MS waits (up to 20 s) for a shown
// window that the process PID made (_NET_WM_PID), lets it live DELAY_MS more, destroys it with
// XDestroyWindow and exits with 0; 2 when no such window showed, 1 without a display.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Windows come and go while the game starts (SDL probes with windows of its own): an error
// about one of them is no reason to stop looking.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

long PidOf(Display* display, Atom pidAtom, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && count == 1 && format == 32)
    pid = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: x_destroy_window PID DELAY_MS\n");
    return 2;
  }
  const long pid = std::atol(argv[1]);
  const int delayMs = std::atoi(argv[2]);
  XSetErrorHandler(IgnoreErrors);
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  for (int tries = 0; tries < 1000; ++tries) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (PidOf(display, pidAtom, children[i]) != pid || !XGetWindowAttributes(display, children[i], &a) ||
            a.map_state != IsViewable)
          continue;
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        XDestroyWindow(display, children[i]);
        XSync(display, False);
        std::printf("destroyed window 0x%lx of process %ld\n", children[i], pid);
        XFree(children);
        XCloseDisplay(display);
        return 0;
      }
      if (children) XFree(children);
    }
    usleep(20000);
  }
  XCloseDisplay(display);
  return 2;
}
