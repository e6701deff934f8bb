#include "app/ui/desktop.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/ui/main_frame.h"
#include "app/ui/windows.h"
#include "app/ui/resources.h"
#include "data/seed.h"

namespace kdm {

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Whether an X server answers at `display`, asked as Qt's platform plugin
// asks it (through libxcb, loaded here only for the question), so that a
// dead display is found before QApplication would abort on it.
bool xServerAnswers(const std::string& display) {
  void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!xcb) return false;
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
  auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
  bool answers = false;
  if (connect && hasError && disconnect) {
    void* c = connect(display.empty() ? nullptr : display.c_str(), nullptr);
    answers = c && hasError(c) == 0;
    if (c) disconnect(c);
  }
  dlclose(xcb);
  return answers;
}

// Whether a Wayland compositor listens on its socket.
bool waylandAnswers() {
  std::string name = env("WAYLAND_DISPLAY");
  if (name.empty()) name = "wayland-0";
  if (name[0] != '/') {
    const std::string runtime = env("XDG_RUNTIME_DIR");
    if (runtime.empty()) return false;
    name = runtime + "/" + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (name.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, name.c_str(), name.size());
  const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  const bool answers = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(s);
  return answers;
}

bool waylandPluginInstalled() {
  QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
  return !plugins.entryList({QStringLiteral("*wayland*")}, QDir::Files).isEmpty();
}

const char* const kCommandLine = "; the command line works without one: kdm --help";

// The Qt platform that can show the windows here: the environment's
// choice when one of its platforms works, else xcb or wayland, whichever
// display server answers; empty, with `why`, when none does.
std::string usablePlatform(std::string& why) {
  const std::string platform = env("QT_QPA_PLATFORM"), display = env("DISPLAY");
  if (!platform.empty()) {
    // The platforms Qt is told to try, in order; only xcb and wayland need a
    // display server, the others (offscreen, vnc, ...) need none.
    for (const QString& entry : QString::fromStdString(platform).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
      if (name == QLatin1String("xcb") ? xServerAnswers(display)
          : name.startsWith(QLatin1String("wayland")) ? waylandAnswers()
                                                      : true)
        return platform;
    }
    why = "kdm: no display answers for the platform " + platform + " (DISPLAY=" + display + ")" + kCommandLine;
    return {};
  }
  if (!display.empty() && xServerAnswers(display)) return "xcb";
  if (!env("WAYLAND_DISPLAY").empty() && waylandAnswers() && waylandPluginInstalled()) return "wayland";
  if (display.empty() && env("WAYLAND_DISPLAY").empty())
    why = std::string("kdm: there is no display to open the windows on (DISPLAY is not set)") + kCommandLine;
  else
    why = "kdm: the display " + (display.empty() ? env("WAYLAND_DISPLAY") : display) + " does not answer" +
          kCommandLine;
  return {};
}

}  // namespace

bool displayAvailable(std::string& why) { return !usablePlatform(why).empty(); }

int runDesktop(const std::string& dataDir, int argc, char** argv) {
  std::string why;
  const std::string platform = usablePlatform(why);
  if (platform.empty()) {
    std::cerr << why << '\n';
    return 1;
  }
  // Qt opens the platform that answered, not one it would guess from the session.
  if (env("QT_QPA_PLATFORM").empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  // Start-up in order: the application, the store with every table, then
  // the frame, which opens the parameters file and keeps it open. The frame
  // goes before the store at the end, so every window has released its
  // files when the store closes.
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kdm"));
  loadResources();
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/kdm/kdm.png")));
  InitResult created;
  std::unique_ptr<DataStore> store;
  Error e = initDataDirectory(dataDir, created);
  if (!e) e = DataStore::open(dataDir, false, store);
  if (e) {
    QMessageBox::critical(nullptr, QStringLiteral("kdm"), QString::fromStdString(e.text));
    return 1;
  }
  MainFrame frame(*store);
  registerAllWindows(frame);
  frame.show();
  return app.exec();
}

}  // namespace kdm
