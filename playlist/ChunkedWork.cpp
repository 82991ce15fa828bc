// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/ChunkedWork.h"

#include <QSemaphore>
#include <QThreadPool>

#include <thread>

namespace {

constexpr int kMaxWorkers = 8;
// A hand-over after another keeps its threads; an idle player gives them back.
constexpr int kIdleMs = 5000;

QThreadPool &pool() {
    static QThreadPool threads;
    static const bool ready = [] {
        threads.setMaxThreadCount(kMaxWorkers - 1);
        threads.setExpiryTimeout(kIdleMs);
        return true;
    }();
    Q_UNUSED(ready);
    return threads;
}

} // namespace

int WorkersFor(qsizetype count, qsizetype chunk, qsizetype parallelFrom) {
    if (count < parallelFrom || chunk < 1)
        return 1;
    const qsizetype cores = qBound(1u, std::thread::hardware_concurrency(), unsigned(kMaxWorkers));
    return int(qMin(cores, (count + chunk - 1) / chunk));
}

void RunOnWorkers(int workers, const std::function<void(int worker)> &job) {
    QSemaphore done;
    for (int worker = 1; worker < workers; ++worker) {
        pool().start([&job, &done, worker] {
            job(worker);
            done.release();
        });
    }
    job(0);
    done.acquire(qMax(0, workers - 1));
}
