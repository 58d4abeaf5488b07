#pragma once
// A small HTTP/1.1 server on 127.0.0.1 standing in for the feedback library's collector and web server:
// serves fixed bodies for GET, keeps the bodies of POST requests, and answers late, wrongly or never as a
// server in trouble does.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class CLoopbackHttpServer {
public:
    // Answer: 200 (404 for unknown GET paths); Fail: the fail status (500 unless set) to everything;
    // Silent: never answers; Slow: takes the request at once but answers as Answer only after the slow delay
    // (kSlowMs unless set), counted from the end of the request;
    // Redirect: answers every POST with 302 to /moved, whose GET answers 200 (a POST is not kept), and every
    // GET of a path p with 302 to /moved<p>, which answers 200 with what p serves;
    // RefuseFirst: answers the first POST with 400 without keeping it, then as Answer.
    enum class Mode { Answer, Fail, Silent, Slow, Redirect, RefuseFirst };
    static constexpr int kSlowMs = 4500;

    CLoopbackHttpServer();
    ~CLoopbackHttpServer();
    CLoopbackHttpServer(const CLoopbackHttpServer&) = delete;
    CLoopbackHttpServer& operator=(const CLoopbackHttpServer&) = delete;

    // Listens on `port`; without one, on the port of an earlier start (the same address again after a
    // Stop), or on a free one. Each connection is served on a thread of its own.
    bool Start(uint16_t port = 0);
    void Stop();
    std::wstring Url(const std::string& path) const;
    uint16_t Port() const { return m_port; }
    // A loopback port on which nobody listens (connections to it are refused), for as long as nobody takes
    // it.
    static uint16_t FreePort();

    void SetMode(Mode mode);
    void SetFailStatus(int status);
    void SetSlowDelay(uint32_t delayMs);
    void Serve(const std::string& path, const std::string& body);
    // The bodies of the POST requests kept (taken while answering as Answer, Slow or RefuseFirst), in order.
    std::vector<std::string> Posted();
    // "METHOD path" of every request taken, in order.
    std::vector<std::string> Requests();
    // POST requests taken, whatever their answer.
    size_t PostsTaken();
    // Waits until at least `count` bodies were posted.
    bool WaitForPosts(size_t count, uint32_t timeoutMs);
    // Waits until at least `count` answers have been sent (a slow answer counts once it has gone out).
    bool WaitForAnswers(size_t count, uint32_t timeoutMs);
    // Waits until no request is being read or answered.
    bool WaitIdle(uint32_t timeoutMs);

private:
    static constexpr uintptr_t kNoSocket = ~uintptr_t{0};

    void AcceptLoop(uintptr_t listener);
    void Handle(uintptr_t client);
    // The status and body of the answer to one request, and the headers it adds; what a request changes is
    // changed here, under the lock.
    int Respond(const std::string& method, const std::string& path, const std::string& body,
                std::string& answer, std::string& headers);
    template <typename Condition>
    bool WaitFor(uint32_t timeoutMs, Condition condition);

    uintptr_t m_listener = kNoSocket;  // a SOCKET: no Winsock types in this header, which must come first
    uint16_t m_port = 0;
    std::thread m_thread;
    std::vector<std::thread> m_clients;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Mode m_mode = Mode::Answer;
    int m_failStatus = 500;
    uint32_t m_slowMs = kSlowMs;
    std::map<std::string, std::string> m_bodies;
    std::vector<std::string> m_posted;
    std::vector<std::string> m_requests;
    size_t m_answers = 0;
    int m_busy = 0;
    bool m_refused = false;
    void* m_stop = nullptr;  // manual-reset event, set by Stop
};

}  // namespace test_support
