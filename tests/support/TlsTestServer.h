#pragma once
// An HTTPS server on 127.0.0.1 for tests of network code: a throw-away self-signed certificate made at
// start (written to a PEM file that clients trust as their only CA), the same answer for every GET, its
// own thread. Nothing leaves the machine.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace umbra::test {

class TlsTestServer {
public:
    struct Options {
        /// subjectAltName entries of the certificate, OpenSSL's "TYPE:value" notation.
        std::string altNames = "IP:127.0.0.1,DNS:localhost";
        /// False: connections are accepted and held without a TLS handshake or an answer, to test timeouts.
        bool answers = true;
    };

    /// Listens on an ephemeral loopback port at once; fails the test (ADD_FAILURE) when it cannot.
    TlsTestServer() : TlsTestServer(Options{}) {}
    explicit TlsTestServer(Options options);
    /// Stops the server and removes the certificate file.
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    /// The port it listens on.
    int Port() const { return port_; }
    /// PEM file holding the server's certificate, to use as the client's CA bundle.
    const std::string& CertificateFile() const { return certificateFile_; }
    /// Sets the status and body of every following answer (default 200 and an empty body).
    void SetReply(int status, std::string body);
    /// GET requests read in full so far.
    int RequestCount() const { return requestCount_.load(); }
    /// Target (path and query) of the latest GET request.
    std::string LastTarget() const;
    /// Stops listening, drops held connections and joins the thread; safe to call twice.
    void Stop();

private:
    struct Tls;

    void Serve();
    void Answer(int connection);
    std::string ReplyText() const;

    Options options_;
    std::unique_ptr<Tls> tls_;
    std::string certificateFile_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    std::vector<int> heldConnections_;
    std::atomic<int> requestCount_{0};
    mutable std::mutex mutex_;
    int status_ = 200;
    std::string body_;
    std::string lastTarget_;
    std::thread thread_;
};

/// A loopback port on which nothing listens (bound once by the system, then released).
int UnusedLoopbackPort();

} // namespace umbra::test
