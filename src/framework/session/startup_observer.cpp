/*
 * Keeps one process-wide pointer to a startup observer, null until set and not owned here.
 */
#include "framework/session/startup_observer.h"

namespace velmora::framework {
namespace {
StartupObserver* installedObserver = nullptr;
}

void SetStartupObserver(StartupObserver* observer) { installedObserver = observer; }
StartupObserver* CurrentStartupObserver() { return installedObserver; }

}  // namespace velmora::framework
