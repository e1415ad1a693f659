/*
 * Prepares the process once, ahead of the message loop, and turns end signals into something that
 * loop can read. While no loop runs, a caught signal ends the process inside the handler; once
 * SetMessageLoopRunning(true) was called, the handler writes a byte to a pipe, whose read end
 * EndRequestDescriptor gives out and TakeEndRequests drains. FinishProcess then lets an
 * interrupted run end by SIGINT itself.
 */
#include "framework/session/process_setup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace velmora::framework {
namespace {

int endPipe[2] = {-1, -1};
volatile std::sig_atomic_t loopRunning = 0;
volatile std::sig_atomic_t endSignal = 0;

// The parent gets to see an interrupted process as ended by SIGINT, so the default action is
// restored and the signal raised again. Inside its own handler SIGINT is blocked: without the
// unblocking, the raise would stay pending and _exit(0) would run instead.
[[noreturn]] void EndBySignal(int signal) {
  if (signal == SIGINT) {
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(SIGINT, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGINT);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(SIGINT);
  }
  _exit(0);
}

extern "C" void OnEndSignal(int signal) {
  // Only what is safe in a signal handler: one write, errno kept.
  if (endSignal == 0) endSignal = signal;
  if (loopRunning == 0) EndBySignal(signal);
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

void KeepSearchPathSafe() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return;
  const std::optional<std::string> safe = SafeSearchPath(path);
  if (safe) {
    setenv("PATH", safe->c_str(), 1);
  } else {
    unsetenv("PATH");
  }
}

void CatchEndSignals() {
  // Non-blocking at both ends: a full pipe cannot stall the handler, and the draining read stops
  // once the pipe is empty.
  if (pipe2(endPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    endPipe[0] = endPipe[1] = -1;
    return;  // the signals keep their default action
  }
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction inherited = {};
    // A signal the parent left ignored, as nohup does with SIGHUP, stays ignored.
    if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

void PrepareProcess() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  // Comes before the pipe is made, which could otherwise take a descriptor from 0 to 2.
  OpenClosedStandardDescriptors();
  std::signal(SIGPIPE, SIG_IGN);
  KeepSearchPathSafe();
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

void SetMessageLoopRunning(bool running) { loopRunning = running ? 1 : 0; }

int FinishProcess(int exitCode) {
  if (endSignal == SIGINT) EndBySignal(SIGINT);
  return exitCode;
}

// Keeps the absolute entries in their order, as an empty or relative one depends on the current
// directory: "/usr/bin::bin:/bin" becomes "/usr/bin:/bin". With none left the result is nullopt.
std::optional<std::string> SafeSearchPath(std::string_view path) {
  std::string safe;
  bool any = false;
  while (true) {
    const std::size_t colon = path.find(':');
    const std::string_view entry = path.substr(0, colon);
    if (!entry.empty() && entry.front() == '/') {
      if (any) safe += ':';
      safe += entry;
      any = true;
    }
    if (colon == std::string_view::npos) break;
    path.remove_prefix(colon + 1);
  }
  if (!any) return std::nullopt;
  return safe;
}

}  // namespace velmora::framework
