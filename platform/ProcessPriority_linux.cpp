#include "platform/ProcessPriority.h"

#include <sys/resource.h>

namespace {
constexpr int kHighNice = -10;
}

bool SetPriorityClass(TPriorityClass priority) {
    const int nice = priority == TPriorityClass::High ? kHighNice : 0;
    if (::setpriority(PRIO_PROCESS, 0, nice) == 0)
        return true;
    // A normal user may only go as low as the soft limit allows; try the mildest raise.
    return priority == TPriorityClass::High && ::setpriority(PRIO_PROCESS, 0, -1) == 0;
}
