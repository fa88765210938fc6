/*
 * Carries clip requests from submission to completion. A file job goes into _queue, is read by
 * RunOne() and lands in _done, from where Deliver() completes it; Named() and Fail() put their
 * jobs straight into _done. _mutex guards both queues, while the two atomic counters let callers
 * ask about progress without it. Stop() joins the thread and then fails what is left.
 */
#include "engine/audio/detail/AudioLoadWorker.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/AudioClipData.h"

namespace Engine {

AudioLoadWorker::AudioLoadWorker() = default;

AudioLoadWorker::~AudioLoadWorker() { Stop(); }

void AudioLoadWorker::Submit(std::shared_ptr<AudioClipRequest> request, std::filesystem::path file,
                             bool decode) {
    Job job;
    job.Request = std::move(request);
    job.File = std::move(file);
    job.Decode = decode;
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(job));
    }
    _pending.fetch_add(1, std::memory_order_acq_rel);
#if !GOBBLE_WEB
    // Started with the first file to read: a system that only names its clips runs no thread.
    if (!_thread.joinable() && !_stop) _thread = std::thread([this] { Run(); });
#endif
    // The worker tests the queue under the lock before it sleeps, so a notification sent while it
    // is busy loses no job.
    _wake.notify_one();
}

void AudioLoadWorker::Named(std::shared_ptr<AudioClipRequest> request, std::filesystem::path file) {
    Job job;
    job.Request = std::move(request);
    job.File = std::move(file);
    // The empty data object marks success: Deliver() makes a clip whenever Data is set, and passes
    // a null clip otherwise.
    job.Data = std::make_unique<AudioClipData>();
    std::lock_guard lock(_mutex);
    _done.push_back(std::move(job));
    _pending.fetch_add(1, std::memory_order_acq_rel);
    _doneCount.store(static_cast<int>(_done.size()), std::memory_order_release);
}

void AudioLoadWorker::Fail(std::shared_ptr<AudioClipRequest> request, std::string error) {
    Job job;
    job.Request = std::move(request);
    job.Error = std::move(error);
    std::lock_guard lock(_mutex);
    _done.push_back(std::move(job));
    // Counted although no file is read, because Deliver() subtracts one for each job it completes.
    _pending.fetch_add(1, std::memory_order_acq_rel);
    _doneCount.store(static_cast<int>(_done.size()), std::memory_order_release);
}

void AudioLoadWorker::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
        // Stopping wins over a filled queue; jobs not yet begun are left for Stop() to fail.
        if (_stop) return;
        RunOne(lock);
    }
}

void AudioLoadWorker::RunOne(std::unique_lock<std::mutex>& lock) {
    // The job is moved out before the lock is released, so a slow decode holds up neither Submit()
    // nor Deliver(). Until it reaches _done it is in neither queue, but _pending still counts it.
    Job job = std::move(_queue.front());
    _queue.pop_front();
    lock.unlock();
    // A request cancelled before its turn is not worth decoding.
    if (job.Request->IsCancelled())
        job.Error = "cancelled";
    else
        job.Data = AudioClip::ReadFile(job.File, job.Decode, job.Error);
    lock.lock();
    _done.push_back(std::move(job));
    _doneCount.store(static_cast<int>(_done.size()), std::memory_order_release);
}

void AudioLoadWorker::Deliver() {
#if GOBBLE_WEB
    // The browser build has no thread for it: one clip a frame, on the main thread.
    {
        std::unique_lock lock(_mutex);
        if (!_stop && !_queue.empty()) RunOne(lock);
    }
#endif
    if (_doneCount.load(std::memory_order_acquire) == 0) return;
    {
        std::lock_guard lock(_mutex);
        // _delivering is empty here, so the swap also empties _done. Requests are completed after
        // the lock is released, which lets a callback submit another clip without deadlock.
        _delivering.swap(_done);
        _doneCount.store(0, std::memory_order_release);
    }
    for (Job& job : _delivering) {
        // Lowered before Complete(), so a callback no longer sees its own request in Pending():
        // with three waiting, the first reads 2.
        _pending.fetch_sub(1, std::memory_order_acq_rel);
        std::shared_ptr<AudioClip> clip;
        if (job.Data) {
            clip = std::make_shared<AudioClip>(std::move(job.Data));
            clip->SetName(job.File.stem().string());
            clip->SetResourcePath(job.Request->Path());
        }
        job.Request->Complete(std::move(clip), std::move(job.Error));
    }
    _delivering.clear();
}

void AudioLoadWorker::Stop() {
    {
        std::lock_guard lock(_mutex);
        // Makes a second call harmless, as when the destructor follows an explicit Stop().
        if (_stop && !_thread.joinable()) return;
        _stop = true;
    }
    _wake.notify_one();
    // Waits for a file still being read; RunOne() puts that job into _done, where it is failed
    // below. With the thread gone, the queues need no lock.
    if (_thread.joinable()) _thread.join();
    // Nothing runs callbacks while the device closes: what is left fails quietly.
    auto fail = [](Job& job) {
        job.Request->Cancel();
        job.Request->Complete(nullptr, "the audio system shut down");
    };
    for (Job& job : _queue) fail(job);
    for (Job& job : _done) fail(job);
    _queue.clear();
    _done.clear();
    _doneCount.store(0);
    _pending.store(0);
}

}  // namespace Engine
