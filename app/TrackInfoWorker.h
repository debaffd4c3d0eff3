#pragma once
// The track browser's information worker: reads the information block of
// the highlighted track (or describes a sound file or folder) on a thread
// of its own, so that moving through a folder never waits for the disk.
//
// The browser hands it one record per highlighted item. A new request
// replaces a record not yet started and cancels a read in progress, so only
// the last request's record is delivered in the end; no request is lost and
// the user-interface thread never waits for a read. Destroying the worker
// cancels the read in progress and returns once the thread has ended.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "model/TrackInfo.h"

class CTrackInfoWorker {
public:
    // Called on the worker thread with each record read successfully; the
    // record's ownership passes to the callee.
    using Deliver = std::function<void(std::unique_ptr<CTrackInfo>)>;
    // Reads a record; non-zero on success. Tests put a slow reader here.
    using Reader = std::function<int(CTrackInfo&, const CTrackInfo::Cancelled&)>;

    explicit CTrackInfoWorker(Deliver deliver, Reader reader = nullptr);
    ~CTrackInfoWorker();
    CTrackInfoWorker(const CTrackInfoWorker&) = delete;
    CTrackInfoWorker& operator=(const CTrackInfoWorker&) = delete;

    // Queues the record for reading (the thread starts on the first request).
    void Request(std::unique_ptr<CTrackInfo> record);

private:
    void Run();
    bool Cancelled();

    Deliver m_deliver;
    Reader m_reader;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::unique_ptr<CTrackInfo> m_pending;
    bool m_cancel = false;  // the read in progress is no longer wanted
    bool m_quit = false;
    std::thread m_thread;
};
