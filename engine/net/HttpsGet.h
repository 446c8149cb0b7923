#pragma once
// One HTTPS GET on a worker thread, polled by a routine through AsyncOperation. TLS is always verified
// (peer certificate and host name) and only the https scheme is spoken. Dropping the last reference while
// the request runs cancels it and waits for the worker, which stops within a poll wake-up.
#include "engine/routine/AsyncOperation.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace umbra {

/// What to fetch and how long to try.
struct HttpsRequest {
    /// Bare host name or address ("time.example.com", "127.0.0.1"); an empty host fails at once.
    std::string host;
    /// TCP port; 0 means the https default, 443.
    int port = 0;
    /// Absolute path, starting with '/'.
    std::string path = "/";
    /// Query without the leading '?'; may be empty.
    std::string query;
    /// PEM file of the certificates to trust instead of the system store; empty uses the system store.
    std::string caBundleFile;
    /// Limit for the whole request, connection included; both limits must be from 1 ms to an hour.
    std::chrono::milliseconds timeout{10'000};
    /// Limit for connecting (TCP and TLS handshake).
    std::chrono::milliseconds connectTimeout{5'000};
    /// Larger answers fail instead of growing memory without bound.
    std::size_t maxBodyBytes = 1 << 20;
};

/// What the request came to, readable once the operation is done.
struct HttpsResponse {
    /// True when an answer with a status below 400 arrived in full.
    bool succeeded = false;
    /// HTTP status of the answer, 0 when none arrived.
    long status = 0;
    /// The answer's body as received (kept for error statuses too).
    std::string body;
    /// Why the request failed; empty on success.
    std::string error;
};

class HttpsGet final : public AsyncOperation {
public:
    /// Starts the request; one that cannot be sent (no host, bad URL parts) is done at once with an error,
    /// logged unless the host is simply not configured.
    static std::shared_ptr<HttpsGet> Start(HttpsRequest request);
    /// Cancels a running request and waits for its worker thread.
    ~HttpsGet() override;
    HttpsGet(const HttpsGet&) = delete;
    HttpsGet& operator=(const HttpsGet&) = delete;

    /// Tells whether the request has finished, successfully or not.
    bool IsDone() const override { return done_.load(std::memory_order_acquire); }
    /// The outcome; before IsDone() it reads as a failure "request still running".
    const HttpsResponse& Response() const;
    /// Blocks until the request is done or the wait runs out; tells whether it is done.
    bool WaitFor(std::chrono::milliseconds limit) const;
    /// Stops a running request; it then finishes with the error "request cancelled".
    void Cancel();

    /// The URL that a request addresses ("https://host[:port]/path[?query]"), or empty when a part is
    /// unusable.
    static std::string BuildUrl(const HttpsRequest& request);

private:
    struct Transfer;
    HttpsGet();

    void Run(HttpsRequest request);
    void Finish(HttpsResponse response);

    HttpsResponse response_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable finished_;
    std::unique_ptr<Transfer> transfer_;
    std::thread worker_;
};

} // namespace umbra
