/*
 * Runs posted jobs in turn on one thread: post queues under the mutex and wakes loop, which calls
 * each job with the mutex released.
 */
#include "data/local/db_worker.h"

namespace elmaro {

DbWorker::DbWorker() : thread_([this] { loop(); }) {}

DbWorker::~DbWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void DbWorker::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void DbWorker::loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // An empty queue after the wait means stopping_ is set, so jobs still queued run
            // before the thread ends.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

} // namespace elmaro
