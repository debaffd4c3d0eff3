/*
 * One thread serves a single waiting slot, m_pending, which m_lock guards together with the two
 * flags. Request fills the slot, and Run empties it and reads with the lock released.
 */
#include "app/TrackInfoWorker.h"

#include <utility>

CTrackInfoWorker::CTrackInfoWorker(Deliver deliver, Reader reader)
    : m_deliver(std::move(deliver)), m_reader(std::move(reader))
{
    if (!m_reader)
        m_reader = [](CTrackInfo& info, const CTrackInfo::Cancelled& cancelled) { return info.Load(cancelled); };
}

CTrackInfoWorker::~CTrackInfoWorker()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_quit = true;
        m_cancel = true;
    }
    m_wake.notify_all();
    // The thread must end before the members it uses are destroyed.
    if (m_thread.joinable()) m_thread.join();
}

void CTrackInfoWorker::Request(std::unique_ptr<CTrackInfo> record)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_pending = std::move(record);  // a record not yet started is dropped
        m_cancel = true;                // and so is the read in progress
        if (!m_thread.joinable()) m_thread = std::thread(&CTrackInfoWorker::Run, this);
    }
    m_wake.notify_all();
}

bool CTrackInfoWorker::Cancelled()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_cancel;
}

void CTrackInfoWorker::Run()
{
    for (;;) {
        std::unique_ptr<CTrackInfo> record;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_wake.wait(hold, [this] { return m_quit || m_pending; });
            if (m_quit) return;
            record = std::move(m_pending);
            // Cleared under the same lock that takes the record, so a later request's cancel is
            // not wiped out.
            m_cancel = false;
        }
        // Asked again after the read, in case a newer request came as it finished.
        if (m_reader(*record, [this] { return Cancelled(); }) && !Cancelled()) m_deliver(std::move(record));
    }
}
