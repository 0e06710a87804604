// qr-demo: the engine demo scene with the host options of the game, for looking
// at rendering and the user interface without the game:
//   qr-demo --offscreen --frames 30 --screenshot-at 30 --screenshot-dir out
#include <cstdio>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "engine/host/Host.h"

int main(int argc, char** argv) {
  engine::HostOptions options;
  bool help = false;
  engine::CommandTable table = engine::HostOptionTable(options);
  table.push_back(engine::SwitchOption("--help", "this text", help));
  std::string error;
  if (!engine::ParseCommandLine(table, std::vector<std::string>(argv + 1, argv + argc), error) ||
      !(error = engine::CheckHostOptions(options)).empty()) {
    std::fprintf(stderr, "qr-demo: %s\nTry 'qr-demo --help' for the options.\n", error.c_str());
    return 2;
  }
  if (help) {
    std::printf("usage: qr-demo [options]\n%s", engine::CommandLineUsage(table).c_str());
    return 0;
  }
  return engine::RunHost(options, [](engine::Engine& e) { app::RegisterDemo(e); });
}
