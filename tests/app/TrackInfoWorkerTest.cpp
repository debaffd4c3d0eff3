// The track browser's information worker: each request replaces the one
// before it, a read in progress is cancelled, the last request is always
// delivered, and destroying the worker during a read returns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/TrackInfoWorker.h"

namespace {

using namespace std::chrono_literals;

// Where a test would otherwise hang.
constexpr auto kGenerous = 60s;

// Collects the paths a worker delivers. The sink may run on another thread than the waiting test,
// so both take the lock. Sink captures this, so a Deliveries must be declared before its worker
// and outlive it.
struct Deliveries {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::string> paths;

    CTrackInfoWorker::Deliver Sink()
    {
        return [this](std::unique_ptr<CTrackInfo> info) {
            std::lock_guard<std::mutex> hold(lock);
            paths.push_back(info->path.GetString());
            arrived.notify_all();
        };
    }
    // Waits until the newest delivery is path; earlier records only wake it to look again. Returns
    // true at once if the path is already last, and false when the time runs out.
    bool WaitFor(const std::string& path)
    {
        std::unique_lock<std::mutex> hold(lock);
        return arrived.wait_for(hold, kGenerous, [&] { return !paths.empty() && paths.back() == path; });
    }
};

// A slow read: a few milliseconds, given up as soon as it is cancelled.
int SlowRead(CTrackInfo& info, const CTrackInfo::Cancelled& cancelled)
{
    // Cancellation is looked at before each sleep, not after the last one, so a read cancelled in
    // its final step still returns 1.
    for (int step = 0; step < 5; ++step) {
        if (cancelled()) return 0;
        std::this_thread::sleep_for(1ms);
    }
    info.title = "read";
    return 1;
}

std::unique_ptr<CTrackInfo> Record(const std::string& path) { return std::make_unique<CTrackInfo>(path.c_str()); }

TEST(TrackInfoWorker, AThousandRapidRequestsEndWithTheLastPathsRecord)
{
    Deliveries got;
    {
        // The worker is destroyed at the end of this block, before got.paths is read below without
        // the lock.
        CTrackInfoWorker worker(got.Sink(), SlowRead);
        for (int i = 0; i < 1000; ++i) worker.Request(Record("track" + std::to_string(i) + ".trk"));
        ASSERT_TRUE(got.WaitFor("track999.trk"));
    }
    // Records arrive in request order and none comes after the last request's.
    std::vector<int> numbers;
    // Skips the five letters of "track", and stoi stops at the dot: "track42.trk" gives 42.
    for (const std::string& path : got.paths) numbers.push_back(std::stoi(path.substr(5)));
    // Strictly rising, so a record delivered twice fails too; gaps are allowed, since replaced
    // requests may never be delivered.
    for (size_t i = 1; i < numbers.size(); ++i) EXPECT_LT(numbers[i - 1], numbers[i]);
    EXPECT_EQ(numbers.back(), 999);
}

TEST(TrackInfoWorker, ARequestDuringAReadIsDeliveredAfterIt)
{
    Deliveries got;
    std::promise<void> started;
    std::atomic<bool> release{false};
    auto reader = [&](CTrackInfo& info, const CTrackInfo::Cancelled& cancelled) {
        // Only the first path signals, because setting a promise twice throws.
        if (info.path == "first.trk") {
            started.set_value();
            while (!release && !cancelled()) std::this_thread::sleep_for(1ms);
            return 1;  // a read that finished as the next request came
        }
        return SlowRead(info, cancelled);
    };
    CTrackInfoWorker worker(got.Sink(), reader);
    worker.Request(Record("first.trk"));
    // Makes sure the first read has begun, so the second request really arrives during it.
    started.get_future().wait();
    worker.Request(Record("second.trk"));
    release = true;
    EXPECT_TRUE(got.WaitFor("second.trk"));
}

TEST(TrackInfoWorker, AFailedReadDeliversNothingAndTheNextRequestStillRuns)
{
    Deliveries got;
    auto reader = [](CTrackInfo& info, const CTrackInfo::Cancelled& cancelled) {
        return info.path == "bad.trk" ? 0 : SlowRead(info, cancelled);
    };
    CTrackInfoWorker worker(got.Sink(), reader);
    worker.Request(Record("bad.trk"));
    // May replace the bad request before its read begins; in either case "bad.trk" must not be
    // delivered.
    worker.Request(Record("good.trk"));
    ASSERT_TRUE(got.WaitFor("good.trk"));
    // The worker is still alive here, so the list is read under the lock.
    std::lock_guard<std::mutex> hold(got.lock);
    for (const std::string& path : got.paths) EXPECT_NE(path, "bad.trk");
}

TEST(TrackInfoWorker, DestroyingItDuringAReadReturns)
{
    std::promise<void> started;
    // This read ends only when cancelled, so the destructor can return only if it cancels the
    // read.
    auto endless = [&](CTrackInfo&, const CTrackInfo::Cancelled& cancelled) {
        started.set_value();
        while (!cancelled()) std::this_thread::sleep_for(1ms);
        return 0;
    };
    auto* worker = new CTrackInfoWorker([](std::unique_ptr<CTrackInfo>) {}, endless);
    worker->Request(Record("slow.trk"));
    started.get_future().wait();
    std::promise<void> closed;
    std::future<void> done = closed.get_future();
    // Deletes on a separate thread, so that a destructor that never returns runs into the time
    // limit instead of blocking the test.
    std::thread closer([&] {
        delete worker;
        closed.set_value();
    });
    const bool returned = done.wait_for(kGenerous) == std::future_status::ready;
    // A thread object destroyed while neither joined nor detached ends the whole program, so one
    // of the two must happen.
    if (returned)
        closer.join();
    else
        closer.detach();  // the fault under test: report it rather than hang
    EXPECT_TRUE(returned);
}

TEST(TrackInfoWorker, RequestsFromTwoThreadsEndWithARecordOfTheLastOne)
{
    Deliveries got;
    {
        CTrackInfoWorker worker(got.Sink(), SlowRead);
        auto requester = [&](const std::string& prefix) {
            for (int i = 0; i < 200; ++i) worker.Request(Record(prefix + std::to_string(i) + ".trk"));
        };
        std::thread first(requester, "a");
        std::thread second(requester, "b");
        first.join();
        second.join();
        // Sent after both threads are joined, so no other request can follow it and replace it.
        worker.Request(Record("last.trk"));
        ASSERT_TRUE(got.WaitFor("last.trk"));
    }
}

TEST(TrackInfoWorker, DestroyingItWithARecordQueuedBehindAReadReturns)
{
    std::promise<void> started;
    std::atomic<int> reads{0};
    auto endless = [&](CTrackInfo&, const CTrackInfo::Cancelled& cancelled) {
        // The queued record may start a second read, and the promise may be set only once.
        if (reads++ == 0) started.set_value();
        while (!cancelled()) std::this_thread::sleep_for(1ms);
        return 0;
    };
    {
        CTrackInfoWorker worker([](std::unique_ptr<CTrackInfo>) {}, endless);
        worker.Request(Record("slow.trk"));
        started.get_future().wait();
        worker.Request(Record("queued.trk"));  // cancels the read; may or may not be started
    }
    // One or two reads are both right, depending on whether the queued record was started before
    // the worker closed.
    EXPECT_GE(reads.load(), 1);
}

TEST(TrackInfoWorker, ANeverUsedWorkerClosesAtOnce)
{
    // No request is made; the test passes if the destructor returns at the end of the scope.
    CTrackInfoWorker worker([](std::unique_ptr<CTrackInfo>) {}, SlowRead);
}

}  // namespace
