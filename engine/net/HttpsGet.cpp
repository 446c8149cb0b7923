#include "engine/net/HttpsGet.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <system_error>

namespace umbra {
namespace {

// curl_global_init is not thread-safe in every libcurl build, so it runs once for the process. There is
// no matching cleanup: a request may still be winding down on its thread while the process exits.
bool CurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

bool IsUrlCharacter(char c) {
    return c > ' ' && c < 0x7f && c != '#';
}

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsBracketedAddress(const std::string& host) {
    if (host.size() < 3 || host.front() != '[' || host.back() != ']') return false;
    for (std::size_t i = 1; i + 1 < host.size(); ++i) {
        const char c = host[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex && c != ':' && c != '.') return false;
    }
    return true;
}

bool IsPlainHost(const std::string& host) {
    if (IsBracketedAddress(host)) return true;
    for (char c : host) {
        if (!IsHostCharacter(c)) return false;
    }
    return true;
}

bool AreUrlCharacters(const std::string& text) {
    for (char c : text) {
        if (!IsUrlCharacter(c)) return false;
    }
    return true;
}

constexpr std::chrono::milliseconds MaxTimeLimit = std::chrono::hours(1);

// Why a request's URL cannot be built, or empty. The host must be bare so that a setting cannot smuggle in
// another scheme, credentials or a path.
std::string UrlProblem(const HttpsRequest& request) {
    if (request.host.empty()) return "no host configured";
    if (request.host.find("://") != std::string::npos)
        return "the host must be a bare name; only https is used";
    if (!IsPlainHost(request.host)) return "the host is not a valid host name";
    if (request.port < 0 || request.port > 65535) return "the port is out of range";
    if (request.path.empty() || request.path.front() != '/' || !AreUrlCharacters(request.path) ||
        request.path.find('?') != std::string::npos) {
        return "the path must start with '/' and hold no blanks, '?' or '#'";
    }
    if (!AreUrlCharacters(request.query)) return "the query holds blanks or '#'";
    return {};
}

// Why a request cannot be sent, or empty. libcurl reads a zero time limit as no limit at all, and every
// request must end.
std::string RequestProblem(const HttpsRequest& request) {
    if (auto problem = UrlProblem(request); !problem.empty()) return problem;
    if (request.timeout.count() <= 0 || request.connectTimeout.count() <= 0)
        return "the time limits must be positive";
    if (request.timeout > MaxTimeLimit || request.connectTimeout > MaxTimeLimit)
        return "the time limits must not exceed an hour";
    return {};
}

// The URL without its query, which is what logs show: queries may carry keys.
std::string LoggedUrl(const HttpsRequest& request) {
    std::string url = "https://" + request.host;
    if (request.port != 0) url += ":" + std::to_string(request.port);
    return url + request.path;
}

struct BodySink {
    std::string* body;
    std::size_t limit;
    bool overflowed = false;
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const std::size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->limit) {
        sink->overflowed = true;
        return 0; // makes libcurl stop with CURLE_WRITE_ERROR
    }
    sink->body->append(data, bytes);
    return bytes;
}

} // namespace

// The libcurl handles of one running request; the multi handle exists so that Cancel can wake the worker.
struct HttpsGet::Transfer {
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    char errorText[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (multi) curl_multi_cleanup(multi);
        if (easy) curl_easy_cleanup(easy);
    }
    bool Valid() const { return easy && multi; }
};

HttpsGet::HttpsGet() = default;

HttpsGet::~HttpsGet() {
    Cancel();
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<HttpsGet> HttpsGet::Start(HttpsRequest request) {
    std::shared_ptr<HttpsGet> operation(new HttpsGet());
    const std::string problem = RequestProblem(request);
    if (!problem.empty()) {
        // No host is how a build turns the request off: the caller says what that means, it is no error.
        if (!request.host.empty()) log::Error("HTTPS GET not sent: " + problem);
        operation->Finish({.error = problem});
        return operation;
    }
    // The global set-up must come before the first handle, or curl_easy_init would do it unguarded.
    if (CurlReady()) operation->transfer_ = std::make_unique<Transfer>();
    if (!operation->transfer_ || !operation->transfer_->Valid()) {
        log::Error("HTTPS GET not sent: libcurl could not be initialised");
        operation->Finish({.error = "libcurl could not be initialised"});
        return operation;
    }
    try {
        operation->worker_ = std::thread(&HttpsGet::Run, operation.get(), std::move(request));
    } catch (const std::system_error& error) {
        log::Error(std::string("HTTPS GET not sent: no worker thread: ") + error.what());
        operation->Finish({.error = "no worker thread"});
    }
    return operation;
}

std::string HttpsGet::BuildUrl(const HttpsRequest& request) {
    if (!UrlProblem(request).empty()) return {};
    std::string url = LoggedUrl(request);
    if (!request.query.empty()) url += "?" + request.query;
    return url;
}

const HttpsResponse& HttpsGet::Response() const {
    static const HttpsResponse running{.error = "request still running"};
    return IsDone() ? response_ : running;
}

bool HttpsGet::WaitFor(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, limit, [this] { return IsDone(); });
}

void HttpsGet::Cancel() {
    cancelled_.store(true);
    if (transfer_ && transfer_->multi) curl_multi_wakeup(transfer_->multi);
}

void HttpsGet::Run(HttpsRequest request) {
    Transfer& transfer = *transfer_;
    CURL* easy = transfer.easy;
    const std::string url = BuildUrl(request);
    HttpsResponse response;
    BodySink sink{&response.body, request.maxBodyBytes};

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!request.caBundleFile.empty()) {
        // The bundle replaces the system store rather than adding to it.
        curl_easy_setopt(easy, CURLOPT_CAINFO, request.caBundleFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    // A limit libcurl refuses would leave the request without one.
    if (curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(request.timeout.count())) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeout.count())) != CURLE_OK) {
        response.error = "libcurl refused the time limits";
        log::Warning("HTTPS GET " + LoggedUrl(request) + " failed: " + response.error);
        return Finish(std::move(response));
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L); // signals cannot be used for timeouts off the main thread
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);

    CURLcode result = CURLE_OK;
    curl_multi_add_handle(transfer.multi, easy);
    for (;;) {
        if (cancelled_.load()) break;
        int running = 0;
        if (curl_multi_perform(transfer.multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(transfer.multi, &queued)) {
                if (message->msg == CURLMSG_DONE) result = message->data.result;
            }
            break;
        }
        // Returns early when the socket is ready, a libcurl timer is due, or Cancel wakes it.
        curl_multi_poll(transfer.multi, nullptr, 0, 1000, nullptr);
    }
    curl_multi_remove_handle(transfer.multi, easy);

    if (cancelled_.load()) {
        response.error = "request cancelled";
    } else if (result != CURLE_OK) {
        if (sink.overflowed) {
            response.error = "answer larger than " + std::to_string(request.maxBodyBytes) + " bytes";
        } else {
            response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result);
        }
    } else {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        if (response.status >= 400) {
            response.error = "HTTP status " + std::to_string(response.status);
        } else {
            response.succeeded = true;
        }
    }

    if (response.succeeded) {
        log::Info("HTTPS GET " + LoggedUrl(request) + " answered " + std::to_string(response.status));
    } else {
        log::Warning("HTTPS GET " + LoggedUrl(request) + " failed: " + response.error);
    }
    Finish(std::move(response));
}

void HttpsGet::Finish(HttpsResponse response) {
    {
        std::lock_guard lock(mutex_);
        response_ = std::move(response);
        done_.store(true, std::memory_order_release);
    }
    finished_.notify_all();
}

} // namespace umbra
