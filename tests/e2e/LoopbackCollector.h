#pragma once
// LoopbackCollector: a small HTTP server on 127.0.0.1 that takes the feedback library's result records by
// POST and keeps their bodies, as the maker's collector would; it can also serve the update manifest, and
// answer slowly or with an error status as a collector or web server in trouble does.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class LoopbackCollector {
public:
    LoopbackCollector() = default;
    ~LoopbackCollector();
    LoopbackCollector(const LoopbackCollector&) = delete;
    LoopbackCollector& operator=(const LoopbackCollector&) = delete;

    // Listens on the loopback address, on a free port or the one given, and serves each connection on a
    // thread of its own.
    bool Start(uint16_t port = 0);
    // The address to configure as the feedback library's records endpoint.
    std::wstring Endpoint() const;
    // An address of this server with the path given ("/versions.ini").
    std::wstring Address(const std::wstring& path) const;
    uint16_t Port() const { return m_port; }
    // A loopback port on which nobody listens (connections to it are refused), for as long as nobody takes
    // it.
    static uint16_t FreePort();

    // How requests are answered from now on: the status (a record counts as delivered only with a 2xx
    // status) after a delay counted from the end of the request. The default is 200 at once.
    void SetAnswer(int status, uint32_t delayMs = 0);
    // The body of the answer to GET requests (default "{}").
    void ServeGet(std::string body);

    // The bodies of the POST requests answered with a 2xx status so far, in order: the records delivered.
    std::vector<std::string> Bodies() const;
    // True once at least `count` bodies have arrived within the time-out.
    bool WaitForBodies(size_t count, uint32_t timeoutMs) const;
    // POST requests received, whatever their answer.
    size_t Posts() const;
    // True once no request is being read or answered (within the time-out).
    bool WaitIdle(uint32_t timeoutMs) const;

private:
    void Serve();
    void Answer(uintptr_t client);

    uintptr_t m_listen = ~uintptr_t{0};  // the listening socket; no Winsock types in this header
    uint16_t m_port = 0;
    bool m_winsock = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::vector<std::thread> m_clients;  // touched by the serving thread only, until it has ended
    mutable std::mutex m_lock;
    mutable std::condition_variable m_arrived;
    std::vector<std::string> m_bodies;
    size_t m_posts = 0;
    int m_busy = 0;
    int m_status = 200;
    uint32_t m_delayMs = 0;
    std::string m_getBody = "{}";
};

}  // namespace e2e
