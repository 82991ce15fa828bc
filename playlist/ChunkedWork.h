// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

// Long lists and large folders are worked through by several threads: the
// calling one and up to seven of a pool kept for a few seconds, as starting
// threads for each step would cost about as much as the step.

// How many workers a job of count items in chunks of chunk gets: one below
// parallelFrom items, else up to one a chunk, as many as the machine has (at most 8).
int WorkersFor(qsizetype count, qsizetype chunk, qsizetype parallelFrom);

// Runs job(0) on the calling thread and job(1) … job(workers - 1) on the pool;
// returns once every one has. The jobs must not throw.
void RunOnWorkers(int workers, const std::function<void(int worker)> &job);

// Runs work(own, from, to) over [0, count) in chunks taken in turn by the
// workers; own = setUp(worker) is what a worker must not share with the others.
template<typename SetUp, typename Work>
void InChunks(qsizetype count, qsizetype chunk, qsizetype parallelFrom, SetUp setUp, Work work) {
    std::atomic<qsizetype> next{0};
    RunOnWorkers(WorkersFor(count, chunk, parallelFrom), [&](int worker) {
        auto own = setUp(worker);
        for (qsizetype from; (from = next.fetch_add(chunk)) < count;)
            work(own, from, qMin(count, from + chunk));
    });
}
