#include "framework/session/process_setup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace velmora::framework {
namespace {

int endPipe[2] = {-1, -1};

extern "C" void OnEndSignal(int /*signal*/) {
  // Only what is safe in a signal handler: one write, errno kept.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(endPipe[1], &byte, 1);
  errno = saved;
}

void OpenClosedStandardDescriptors() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is the closed one, as the lower ones are open.
    const int opened = open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != descriptor) {
      dup2(opened, descriptor);
      close(opened);
    }
  }
}

void CatchEndSignals() {
  if (pipe2(endPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    endPipe[0] = endPipe[1] = -1;
    return;  // the signals keep their default action
  }
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace

void PrepareProcess() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  OpenClosedStandardDescriptors();
  std::signal(SIGPIPE, SIG_IGN);
  CatchEndSignals();
}

int EndRequestDescriptor() { return endPipe[0]; }

bool TakeEndRequests() {
  if (endPipe[0] < 0) return false;
  bool any = false;
  char bytes[64];
  while (read(endPipe[0], bytes, sizeof bytes) > 0) any = true;
  return any;
}

}  // namespace velmora::framework
