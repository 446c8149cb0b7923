/*
 * Serves one fixed answer over TLS on a loopback port, from a thread of its own. The constructor
 * makes key and certificate, writes the certificate to a PEM file, opens the listener and a wake
 * pipe, and starts the thread last. Serve polls both descriptors and handles one connection at a
 * time, through Answer or by holding it open. The test's thread and the server thread share the
 * reply and the last target under mutex_, and the request count as an atomic. Stop wakes the
 * thread, joins it, and then closes what it used.
 */
#include "tests/support/TlsTestServer.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace umbra::test {
namespace {

// Writing to a socket the client has already closed must give EPIPE, not end the test process.
void IgnoreBrokenPipes() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

// The certificate stands as both issuer and subject of the context because it signs itself.
// X509_add_ext stores a copy, so the extension made here is freed whether or not adding it worked.
bool AddExtension(X509* certificate, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (!extension) return false;
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A self-signed certificate for `key`, valid from an hour ago for a day, naming the given hosts.
X509* MakeCertificate(EVP_PKEY* key, const std::string& altNames) {
    X509* certificate = X509_new();
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    BIGNUM* serialNumber = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(serialNumber, X509_get_serialNumber(certificate));
    BN_free(serialNumber);
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate, 2);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                               -1, -1, 0);
    // Issuer and subject are the same name, which together with CA:TRUE lets a client use this one
    // certificate as its CA.
    X509_set_issuer_name(certificate, name);
    // Signing comes last because the signature covers every field and extension set before it.
    const bool ok = AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE") &&
                    AddExtension(certificate, NID_subject_alt_name, altNames) &&
                    X509_sign(certificate, key, EVP_sha256()) > 0;
    if (!ok) {
        X509_free(certificate);
        return nullptr;
    }
    return certificate;
}

std::string WritePemFile(X509* certificate) {
    std::string path = (std::filesystem::temp_directory_path() / "umbra-tls-XXXXXX.pem").string();
    // The 4 is the length of ".pem": mkstemps fills in the six X characters just before that
    // suffix.
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0) return {};
    FILE* file = fdopen(fd, "w");
    const bool written = file && PEM_write_X509(file, certificate) == 1;
    if (file) std::fclose(file);
    if (!written) {
        std::filesystem::remove(path);
        return {};
    }
    return path;
}

// Port 0 lets the system pick a free port, which getsockname then reads back. `port` is written
// only on success, and the caller owns the returned descriptor; -1 means failure.
int ListenOnLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Bounds every read and write, so that a client that stalls cannot hang the server thread.
void SetSocketTimeouts(int fd) {
    timeval limit{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

const char* ReasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// The target of a "GET target HTTP/1.1" request line, or empty for anything else.
std::string GetTarget(const std::string& request) {
    // For "GET /a?b HTTP/1.1" the search from index 4 finds the space at 8, so the four characters
    // "/a?b" come back.
    if (request.rfind("GET ", 0) != 0) return {};
    const std::size_t end = request.find(' ', 4);
    return end == std::string::npos ? std::string() : request.substr(4, end - 4);
}

} // namespace

// Owns the OpenSSL objects. Each pointer starts null and the free functions accept null, so a
// Create that stopped halfway is still cleaned up properly.
struct TlsTestServer::Tls {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    SSL_CTX* context = nullptr;

    Tls() = default;
    Tls(const Tls&) = delete;
    Tls& operator=(const Tls&) = delete;
    ~Tls() {
        SSL_CTX_free(context);
        X509_free(certificate);
        EVP_PKEY_free(key);
    }

    bool Create(const std::string& altNames) {
        key = EVP_EC_gen("P-256");
        if (!key) return false;
        certificate = MakeCertificate(key, altNames);
        if (!certificate) return false;
        context = SSL_CTX_new(TLS_server_method());
        return context && SSL_CTX_use_certificate(context, certificate) == 1 &&
               SSL_CTX_use_PrivateKey(context, key) == 1 && SSL_CTX_check_private_key(context) == 1;
    }
};

// A failure is reported and returns before the thread starts. The object can still be destroyed
// then, since Stop joins only a running thread and closes only descriptors that are not -1.
TlsTestServer::TlsTestServer(Options options) : options_(std::move(options)), tls_(std::make_unique<Tls>()) {
    IgnoreBrokenPipes();
    if (!tls_->Create(options_.altNames)) {
        ADD_FAILURE() << "TlsTestServer: could not make the throw-away certificate";
        return;
    }
    certificateFile_ = WritePemFile(tls_->certificate);
    int pipeEnds[2];
    listener_ = ListenOnLoopback(port_);
    if (certificateFile_.empty() || listener_ < 0 || pipe2(pipeEnds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "TlsTestServer: could not write the certificate or listen on loopback";
        return;
    }
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    thread_ = std::thread(&TlsTestServer::Serve, this);
}

TlsTestServer::~TlsTestServer() {
    Stop();
    if (!certificateFile_.empty()) std::filesystem::remove(certificateFile_);
}

void TlsTestServer::SetReply(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
}

std::string TlsTestServer::LastTarget() const {
    std::lock_guard lock(mutex_);
    return lastTarget_;
}

// The join comes before the closing because Serve uses the descriptors and heldConnections_
// without a lock. A second call finds no thread, descriptors of -1 and an empty list, so it does
// nothing.
void TlsTestServer::Stop() {
    if (thread_.joinable()) {
        const char wake = 1;
        (void)!write(wakeWrite_, &wake, 1);
        thread_.join();
    }
    for (int* fd : {&listener_, &wakeRead_, &wakeWrite_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    for (int connection : heldConnections_)
        close(connection);
    heldConnections_.clear();
}

void TlsTestServer::Serve() {
    for (;;) {
        pollfd watched[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) continue;
        // The wake pipe is checked before the listener, so a stop wins over a connection that is
        // waiting at the same moment.
        if (watched[1].revents != 0) return;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        // The TCP connection succeeds but the client's handshake gets no reply, so its own timeout
        // has to end the wait. Stop closes these sockets.
        if (!options_.answers) {
            heldConnections_.push_back(connection);
            continue;
        }
        Answer(connection);
        close(connection);
    }
}

void TlsTestServer::Answer(int connection) {
    SetSocketTimeouts(connection);
    SSL* ssl = SSL_new(tls_->context);
    SSL_set_fd(ssl, connection);
    // A client that rejects the certificate fails here, so it changes neither the count nor the
    // last target.
    if (SSL_accept(ssl) == 1) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const int read = SSL_read(ssl, buffer, sizeof buffer);
            if (read <= 0) break;
            request.append(buffer, std::size_t(read));
        }
        const std::string target = GetTarget(request);
        if (!target.empty()) {
            {
                // This lock must end before ReplyText, which takes the same non-recursive mutex.
                // Target and count are stored before the reply goes out, so a client holding its
                // answer finds both up to date.
                std::lock_guard lock(mutex_);
                lastTarget_ = target;
            }
            requestCount_.fetch_add(1);
            const std::string reply = ReplyText();
            SSL_write(ssl, reply.data(), int(reply.size()));
            SSL_shutdown(ssl);
        }
    }
    // Freeing the SSL object leaves the socket open, because SSL_set_fd does not hand over
    // ownership; Serve closes it.
    SSL_free(ssl);
    ERR_clear_error(); // failed handshakes are expected in tests of certificate checks
}

// Status and body are read under one lock, so a SetReply on another thread cannot mix an old
// status with a new body. A body of "no" gives Content-Length: 2.
std::string TlsTestServer::ReplyText() const {
    std::lock_guard lock(mutex_);
    return "HTTP/1.1 " + std::to_string(status_) + " " + ReasonPhrase(status_) +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body_.size()) +
           "\r\nConnection: close\r\n\r\n" + body_;
}

// Binds and listens as the server does, then closes the socket, so a connection to the returned
// port meets no listener. Returns 0 after failing the test when no port could be bound.
int UnusedLoopbackPort() {
    int port = 0;
    const int fd = ListenOnLoopback(port);
    if (fd < 0) {
        ADD_FAILURE() << "UnusedLoopbackPort: could not bind a loopback port";
        return 0;
    }
    close(fd);
    return port;
}

} // namespace umbra::test
