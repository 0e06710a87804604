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
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::printf("usage: qr-demo [options]\n%s", engine::HostOptionsUsage());
      return 0;
    }
    std::string error;
    if (engine::ParseHostOption(args, i, options, error)) continue;
    std::fprintf(stderr, "qr-demo: %s\n", error.empty() ? ("unknown option '" + args[i] + "'").c_str() : error.c_str());
    return 2;
  }
  return engine::RunHost(options, [](engine::Engine& e) { app::RegisterDemo(e); });
}
