// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessPriority.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kHighNice = -10;
// A thread being created while the threads are walked takes its creator's old
// value; a few passes settle it.
constexpr int kMaxPasses = 5;

std::vector<int> threadIds() {
    std::vector<int> ids;
    DIR *dir = ::opendir("/proc/self/task");
    if (!dir)
        return ids;
    while (const dirent *entry = ::readdir(dir)) {
        char *end = nullptr;
        const long id = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && id > 0)
            ids.push_back(int(id));
    }
    ::closedir(dir);
    return ids;
}

// On Linux the nice value belongs to each thread (a new thread takes its
// creator's): every thread of the process is set, so those yet to come follow.
// Returns false when the system refused it for a thread that still exists.
bool setEveryThread(int nice) {
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool changed = false;
        for (const int id : threadIds()) {
            errno = 0;
            const int now = ::getpriority(PRIO_PROCESS, id_t(id));
            if (errno != 0 || now == nice)
                continue; // gone, or already there
            if (::setpriority(PRIO_PROCESS, id_t(id), nice) != 0) {
                if (errno == ESRCH)
                    continue;
                return false;
            }
            changed = true;
        }
        if (!changed)
            return true;
    }
    return true;
}

} // namespace

bool SetPriorityClass(TPriorityClass priority) {
    if (priority == TPriorityClass::Normal)
        return setEveryThread(0);
    if (setEveryThread(kHighNice))
        return true;
    // A normal user may only go as low as the soft limit allows; try the mildest raise.
    return setEveryThread(-1);
}
