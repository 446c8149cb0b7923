/*
 * Sends HTTPS GET requests to TLS servers on the loopback address and checks the result, the log
 * and what reached the server. RequestTo builds a request that trusts the given server's own
 * certificate, a test then spoils or changes a part of it, and Fetch starts it, waits and returns
 * the response. Requests refused before sending skip the wait, since they must be finished when
 * Start returns. The servers' request counts show whether a refused request stayed away from them.
 * SilentServerTest adds a server that never answers, for timeouts, cancelling and dropping a
 * running request.
 */
#include "engine/net/HttpsGet.h"

#include "engine/core/Log.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/TlsTestServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace umbra {
namespace {

using test::TlsTestServer;
using ::testing::AnyOf;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// Far longer than any loopback request takes; a wait that runs out means the request hung.
constexpr auto Patience = 10s;

// A request that succeeds as it stands, so a test that changes one field knows which field caused
// the failure. The host is a parameter because the certificate has to match the name or address
// used.
HttpsRequest RequestTo(const TlsTestServer& server, std::string host = "127.0.0.1") {
    HttpsRequest request;
    request.host = std::move(host);
    request.port = server.Port();
    request.path = "/cgi-bin/gts/time5a.pr";
    request.query = "a=1";
    request.caBundleFile = server.CertificateFile();
    // Both limits lie below the 10 s of Patience, so a stalled request ends with its own timeout
    // error before Fetch gives up waiting.
    request.timeout = 5s;
    request.connectTimeout = 5s;
    return request;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function returning void.
// After a failed wait it therefore still returns a response, the one for a request still running.
HttpsResponse Fetch(const HttpsRequest& request) {
    const auto get = HttpsGet::Start(request);
    EXPECT_TRUE(get->WaitFor(Patience)) << "the request did not finish";
    EXPECT_TRUE(get->IsDone());
    return get->Response();
}

class HttpsGetTest : public ::testing::Test {
protected:
    // Most tests here provoke failures that are logged; the echo is off so they do not clutter the
    // platform's output. The setting is not part of the fixture object, so TearDown has to turn it
    // on again for later tests.
    void SetUp() override { log::SetEchoToPlatform(false); }
    void TearDown() override { log::SetEchoToPlatform(true); }

    // gtest makes a new fixture object for each test, so request counts start afresh and no reply
    // carries over.
    TlsTestServer server;
};

TEST_F(HttpsGetTest, FetchesTheBodyOverVerifiedTlsByAddressAndByName) {
    server.SetReply(200, "xx1700000000123");
    for (const char* host : {"127.0.0.1", "localhost"}) {
        const HttpsResponse response = Fetch(RequestTo(server, host));
        EXPECT_TRUE(response.succeeded) << host << ": " << response.error;
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, "xx1700000000123");
        EXPECT_EQ(response.error, "");
    }
    // One request for each of the two hosts: the same certificate has to be accepted for the
    // address and for the name.
    EXPECT_EQ(server.RequestCount(), 2);
    EXPECT_EQ(server.LastTarget(), "/cgi-bin/gts/time5a.pr?a=1");
}

TEST_F(HttpsGetTest, HttpErrorStatusesAreFailuresThatKeepTheBody) {
    for (int status : {400, 404, 500, 503}) {
        server.SetReply(status, "busy");
        const HttpsResponse response = Fetch(RequestTo(server));
        EXPECT_FALSE(response.succeeded) << status;
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(response.body, "busy");
        // The error is made from the status alone; the server's text stays in the body.
        EXPECT_EQ(response.error, "HTTP status " + std::to_string(status));
    }
}

TEST_F(HttpsGetTest, LogsFailuresWithoutTheQuery) {
    server.SetReply(500, "");
    HttpsRequest request = RequestTo(server);
    request.query = "key=s3cr3t";
    // Has to exist before the request starts, as the failure is logged while the request runs. The
    // response itself is of no interest here.
    log::Capture capture;
    Fetch(request);
    EXPECT_TRUE(capture.Contains("/cgi-bin/gts/time5a.pr failed: HTTP status 500"));
    EXPECT_FALSE(capture.Contains("s3cr3t"));
}

TEST_F(HttpsGetTest, NoServerListeningIsAFailure) {
    HttpsRequest request = RequestTo(server);
    request.port = test::UnusedLoopbackPort();
    const HttpsResponse response = Fetch(request);
    EXPECT_FALSE(response.succeeded);
    // Status 0 means that no HTTP answer arrived, which tells this failure from an HTTP error
    // status.
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error, "");
}

TEST_F(HttpsGetTest, CertificatesThatDoNotProveTheServerAreRefused) {
    TlsTestServer stranger;
    TlsTestServer wrongName({.altNames = "DNS:time.example.org"});
    const struct {
        const char* what;
        HttpsRequest request;
    } cases[] = {
        {"trusting another certificate",
         [&] {
             HttpsRequest r = RequestTo(server);
             r.caBundleFile = stranger.CertificateFile();
             return r;
         }()},
        {"trusting only the system store",
         [&] {
             // With no bundle file named, trust falls back to the system store, which does not
             // know the test server's certificate.
             HttpsRequest r = RequestTo(server);
             r.caBundleFile.clear();
             return r;
         }()},
        {"a trusted certificate for another host", RequestTo(wrongName)},
    };
    for (const auto& c : cases) {
        const HttpsResponse response = Fetch(c.request);
        EXPECT_FALSE(response.succeeded) << c.what;
        EXPECT_EQ(response.status, 0) << c.what;
        EXPECT_THAT(response.error, HasSubstr("certificate")) << c.what;
    }
    // The handshake has to fail before the request is sent: a path and query must not reach a
    // server that has not proved its name.
    EXPECT_EQ(server.RequestCount() + wrongName.RequestCount(), 0);
}

TEST_F(HttpsGetTest, UnusableRequestsFailAtOnceWithoutReachingTheServer) {
    const struct {
        const char* host;
        const char* path;
        const char* error;
    } cases[] = {
        {"", "/", "no host configured"},
        {"http://127.0.0.1", "/", "the host must be a bare name; only https is used"},
        {"https://127.0.0.1", "/", "the host must be a bare name; only https is used"},
        {"user@127.0.0.1", "/", "the host is not a valid host name"},
        {"127.0.0.1/other", "/", "the host is not a valid host name"},
        {"127.0.0.1", "relative", "the path must start with '/' and hold no blanks, '?' or '#'"},
        {"127.0.0.1", "/a b", "the path must start with '/' and hold no blanks, '?' or '#'"},
    };
    for (const auto& c : cases) {
        HttpsRequest request = RequestTo(server, c.host);
        request.path = c.path;
        // The expectation is optional because the row without a host must not log an error; for
        // the other rows it is set up before Start, which does the logging.
        std::optional<test::ExpectLoggedError> refused;
        if (*c.host != '\0') refused.emplace(std::string("HTTPS GET not sent: ") + c.error);
        log::Capture capture;
        const auto get = HttpsGet::Start(request);
        // There is no wait before this check: a refused request has to be complete when Start
        // returns.
        ASSERT_TRUE(get->IsDone()) << c.host << c.path;
        EXPECT_FALSE(get->Response().succeeded);
        EXPECT_EQ(get->Response().error, c.error);
        // Only a malformed request is an error of the log; no host is a build without the request.
        EXPECT_EQ(capture.Contains(std::string("HTTPS GET not sent: ") + c.error), *c.host != '\0');
        // BuildUrl rejects the same requests, and answers with an empty string instead of a
        // partial URL.
        EXPECT_EQ(HttpsGet::BuildUrl(request), "");
    }
    EXPECT_EQ(server.RequestCount(), 0);
}

// libcurl takes a zero limit as none at all: such a request could run for ever.
TEST_F(HttpsGetTest, RequestsWithoutABoundedTimeLimitAreNotSent) {
    using std::chrono::milliseconds;
    // Each row breaks one limit and leaves the other valid, so both are shown to be checked. The
    // 4,294,967,296 ms of the last row are 2 to the power of 32: cut to 32 bits they would become
    // 0, which is no limit at all.
    const struct {
        const char* name;
        milliseconds timeout;
        milliseconds connectTimeout;
        const char* error;
    } cases[] = {
        {"no limit", milliseconds(0), milliseconds(5'000), "the time limits must be positive"},
        {"a negative limit", milliseconds(-1), milliseconds(5'000), "the time limits must be positive"},
        {"no connection limit", milliseconds(3'000), milliseconds(0), "the time limits must be positive"},
        {"longer than an hour", milliseconds(4'294'967'296), milliseconds(5'000),
         "the time limits must not exceed an hour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpsRequest request = RequestTo(server);
        request.timeout = c.timeout;
        request.connectTimeout = c.connectTimeout;
        test::ExpectLoggedError refused(std::string("HTTPS GET not sent: ") + c.error);
        const auto get = HttpsGet::Start(request);
        ASSERT_TRUE(get->IsDone());
        EXPECT_EQ(get->Response().error, c.error);
    }
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(HttpsGetTest, BuildsTheUrlFromItsParts) {
    HttpsRequest request;
    request.host = "time.example.org";
    request.path = "/cgi-bin/gts/time5a.pr";
    // The port has not been set yet, and the default one is left out of the URL, as is the '?'
    // when there is no query.
    EXPECT_EQ(HttpsGet::BuildUrl(request), "https://time.example.org/cgi-bin/gts/time5a.pr");
    request.query = "a=1";
    request.port = 8443;
    EXPECT_EQ(HttpsGet::BuildUrl(request), "https://time.example.org:8443/cgi-bin/gts/time5a.pr?a=1");
    // An IPv6 address is given with its brackets, which keep its colons apart from the one before
    // the port.
    request.host = "[::1]";
    EXPECT_EQ(HttpsGet::BuildUrl(request), "https://[::1]:8443/cgi-bin/gts/time5a.pr?a=1");
}

TEST_F(HttpsGetTest, AnswersLargerThanTheLimitFail) {
    server.SetReply(200, std::string(11, 'x'));
    HttpsRequest request = RequestTo(server);
    request.maxBodyBytes = 10;
    const HttpsResponse response = Fetch(request);
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.error, "answer larger than 10 bytes");
    // The limit is inclusive: the same 11 bytes that failed against 10 pass against 11.
    request.maxBodyBytes = 11;
    EXPECT_TRUE(Fetch(request).succeeded);
}

class SilentServerTest : public HttpsGetTest {
protected:
    TlsTestServer silent{{.answers = false}};
};

TEST_F(SilentServerTest, AServerThatNeverAnswersRunsIntoTheTimeout) {
    HttpsRequest request = RequestTo(silent);
    // Short to keep the test quick, and equal so that the result is the same whichever limit runs
    // out first.
    request.timeout = 300ms;
    request.connectTimeout = 300ms;
    const HttpsResponse response = Fetch(request);
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.status, 0);
    // libcurl words it after the phase it was in: "Connection timed out ..." or "SSL connection timeout".
    EXPECT_THAT(response.error, AnyOf(HasSubstr("timed out"), HasSubstr("timeout")));
}

TEST_F(SilentServerTest, CancelEndsARunningRequest) {
    HttpsRequest request = RequestTo(silent);
    // Far above Patience, so a wait that succeeds can only be due to the cancel and not to a
    // timeout.
    request.timeout = 60s;
    request.connectTimeout = 60s;
    const auto get = HttpsGet::Start(request);
    EXPECT_FALSE(get->IsDone());
    // The response may be asked for at any time; until the request ends it is a failure that says
    // so.
    EXPECT_FALSE(get->Response().succeeded);
    EXPECT_EQ(get->Response().error, "request still running");
    get->Cancel();
    ASSERT_TRUE(get->WaitFor(Patience));
    EXPECT_EQ(get->Response().error, "request cancelled");
}

TEST_F(SilentServerTest, DroppingARunningRequestIsSafe) {
    HttpsRequest request = RequestTo(silent);
    request.timeout = 60s;
    request.connectTimeout = 60s;
    log::Capture capture;
    for (int i = 0; i < 3; ++i) {
        auto get = HttpsGet::Start(request);
        // Drops the last handle while the request runs. This has to cancel it and wait for its
        // worker, or the count below could be read too early.
        get.reset();
        // The worker's last act is logging its outcome, so the line is there once the drop has waited for it.
        EXPECT_EQ(capture.Count("failed: request cancelled"), i + 1);
    }
}

} // namespace
} // namespace umbra
