#pragma once
// LoopbackCollector: a small HTTP server on 127.0.0.1 that takes the feedback library's result records by
// POST and keeps their bodies, as the maker's collector would.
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

    // Listens on a free port of the loopback address and serves requests on a thread of its own.
    bool Start();
    // The address to configure as the feedback library's records endpoint.
    std::wstring Endpoint() const;

    // The bodies of the POST requests received so far, in order.
    std::vector<std::string> Bodies() const;
    // True once at least `count` bodies have arrived within the time-out.
    bool WaitForBodies(size_t count, uint32_t timeoutMs) const;

private:
    void Serve();
    void Answer(uintptr_t client);

    uintptr_t m_listen = ~uintptr_t{0};  // the listening socket; no Winsock types in this header
    uint16_t m_port = 0;
    bool m_winsock = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_arrived;
    std::vector<std::string> m_bodies;
};

}  // namespace e2e
