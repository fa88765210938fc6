#pragma once
// The audio system's decoding thread: takes clip files in order, decodes each and queues the
// result; the main thread collects finished results in Deliver(). The browser build has no such
// thread: Deliver() decodes one clip each frame there. One mutex guards both queues;
// the main thread takes it only when the worker has reported something.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

class AudioClipRequest;
struct AudioClipData;

class AudioLoadWorker {
public:
    AudioLoadWorker();
    ~AudioLoadWorker();
    AudioLoadWorker(const AudioLoadWorker&) = delete;
    AudioLoadWorker& operator=(const AudioLoadWorker&) = delete;

    // `decode`: a device is open and the file is decoded into samples; otherwise only read.
    void Submit(std::shared_ptr<AudioClipRequest> request, std::filesystem::path file, bool decode);
    // A clip that is only named, read from no file (a run that plays no sound): it completes,
    // without samples, in the next Deliver().
    void Named(std::shared_ptr<AudioClipRequest> request, std::filesystem::path file);
    // A request that failed before it reached the thread; it completes in the next Deliver().
    void Fail(std::shared_ptr<AudioClipRequest> request, std::string error);
    // Main thread: completes every finished request, running its callback.
    void Deliver();
    // Queued, decoding or waiting for delivery.
    int Pending() const { return _pending.load(std::memory_order_acquire); }
    // Main thread: joins the thread. Requests not delivered yet fail without their callbacks.
    void Stop();

private:
    struct Job {
        std::shared_ptr<AudioClipRequest> Request;
        std::filesystem::path File;
        bool Decode = false;
        std::unique_ptr<AudioClipData> Data;
        std::string Error;
    };
    void Run();
    // Takes the first queued job, decodes it with the lock let go, and queues the result.
    void RunOne(std::unique_lock<std::mutex>& lock);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _queue;
    std::vector<Job> _done;
    std::vector<Job> _delivering;  // main thread only; keeps its capacity between frames
    std::atomic<int> _doneCount{0};
    std::atomic<int> _pending{0};
    bool _stop = false;
    std::thread _thread;  // last: it starts (with the first file to read) only once every member above exists
};

}  // namespace Engine
