/*
 * Runs a body on its own thread, hands it the job's cancel object and joins the thread on
 * destruction, so destroying a job waits for its body to return.
 */
#include "download_job.h"

std::shared_ptr<CDownloadJob> CDownloadJob::Start(Body body)
{
    std::shared_ptr<CDownloadJob> job(new CDownloadJob());
    CDownloadJob* self = job.get();
    try {
        // The thread gets a plain pointer: a shared one could make the thread drop the last
        // reference and join itself. The join keeps the pointer valid. An exception leaving body
        // would end the process.
        job->m_thread = std::thread([self, body = std::move(body)] {
            body(self->m_cancel);
            self->m_finished = true;
        });
    } catch (...) {
        return nullptr;
    }
    return job;
}

CDownloadJob::~CDownloadJob()
{
    if (m_thread.joinable())
        m_thread.join();
}
