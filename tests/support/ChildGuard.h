#pragma once
// Bounds for a game process a test starts: it dies with the test process, and
// it can neither run nor write without end. Called in the child between fork
// and exec (only async-signal-safe calls), so a child whose test was killed or
// crashed cannot outlive it looping and filling the disk with its log.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace testsupport {

// Written log and files at most this many bytes each; beyond, the child gets SIGXFSZ.
inline constexpr rlim_t CHILD_FILE_BYTES = rlim_t{256} << 20;

inline void GuardChild(pid_t parent, rlim_t cpuSeconds) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);  // the test went away before the line above
  const rlimit cpu{cpuSeconds, cpuSeconds};
  ::setrlimit(RLIMIT_CPU, &cpu);
  const rlimit bytes{CHILD_FILE_BYTES, CHILD_FILE_BYTES};
  ::setrlimit(RLIMIT_FSIZE, &bytes);
}

}  // namespace testsupport
