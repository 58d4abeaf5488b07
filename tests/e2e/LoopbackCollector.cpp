/*
 * Runs a small HTTP server for tests over plain Winsock sockets. Start binds and listens, then
 * hands the socket to one serving thread, which accepts connections and gives each its own thread
 * to read one request, wait the set delay, reply and close. Test threads and connection threads
 * share the answer settings, counters and stored bodies under m_lock. The condition variable
 * m_arrived wakes waiters both when a body is stored and when a connection ends.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "tests/e2e/LoopbackCollector.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

namespace e2e {

namespace {

constexpr size_t kMaxRequestBytes = 1 << 20;

// The value of a header line, matched without regard to case; empty when the header is missing.
std::string HeaderValue(const std::string& head, const std::string& name) {
    // Only this copy is lowered, so `name` must be passed in lower case. Offsets are the same in
    // both strings, and the value is cut from `head` with its case kept.
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const size_t at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos) return {};
    // Skips the line break, the name and the colon: for "content-length" that is 2 + 14 + 1 = 17
    // characters past the match.
    const size_t begin = at + 2 + name.size() + 1;
    const size_t end = lower.find("\r\n", begin);
    std::string value = head.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    value.erase(0, value.find_first_not_of(" \t"));
    return value;
}

const char* ReasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

// The order matters. Serve is joined first because it alone adds to m_clients and still uses the
// listening socket. The client threads come next, as they make socket calls until they end, so
// WSACleanup must wait for them.
LoopbackCollector::~LoopbackCollector() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    for (std::thread& client : m_clients) client.join();
    if (m_listen != INVALID_SOCKET) ::closesocket(static_cast<SOCKET>(m_listen));
    if (m_winsock) ::WSACleanup();
}

bool LoopbackCollector::Start(uint16_t port) {
    if (m_thread.joinable()) return false;
    WSADATA data{};
    // m_winsock remembers a successful start-up, so a second attempt after a failed Start does not
    // raise Winsock's count again; the destructor lowers it once.
    if (!m_winsock && ::WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
    m_winsock = true;
    const SOCKET listening = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listening == INVALID_SOCKET) return false;
    m_listen = listening;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
    // With port 0 the system picks the port at bind, so the real number is read back here. It is
    // stored before the thread starts.
    int length = sizeof address;
    if (::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
    m_port = ntohs(address.sin_port);
    if (::listen(listening, 8) != 0) return false;
    m_thread = std::thread([this] { Serve(); });
    return true;
}

std::wstring LoopbackCollector::Endpoint() const { return Address(L"/records"); }

std::wstring LoopbackCollector::Address(const std::wstring& path) const {
    return L"http://127.0.0.1:" + std::to_wstring(m_port) + path;
}

uint16_t LoopbackCollector::FreePort() {
    // This static method needs no collector object, so it pairs its own start-up and cleanup. The
    // probe is bound to port 0 but never listens; a result of 0 means failure.
    WSADATA data{};
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return 0;
    uint16_t port = 0;
    const SOCKET probe = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (probe != INVALID_SOCKET) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
        ::closesocket(probe);
    }
    ::WSACleanup();
    return port;
}

void LoopbackCollector::SetAnswer(int status, uint32_t delayMs) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_status = status;
    m_delayMs = delayMs;
}

void LoopbackCollector::ServeGet(std::string body) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_getBody = std::move(body);
}

size_t LoopbackCollector::Posts() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_posts;
}

bool LoopbackCollector::WaitIdle(uint32_t timeoutMs) const {
    std::unique_lock<std::mutex> guard(m_lock);
    // Also true at once when no connection was ever accepted.
    return m_arrived.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_busy == 0; });
}

std::vector<std::string> LoopbackCollector::Bodies() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bodies;
}

bool LoopbackCollector::WaitForBodies(size_t count, uint32_t timeoutMs) const {
    std::unique_lock<std::mutex> guard(m_lock);
    return m_arrived.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_bodies.size() >= count; });
}

void LoopbackCollector::Serve() {
    while (!m_stop) {
        // select overwrites the set, so it is rebuilt each round. The 200 ms time-out bounds how
        // long a set m_stop goes unnoticed.
        fd_set readable;
        FD_ZERO(&readable);
        const SOCKET listening = static_cast<SOCKET>(m_listen);
        FD_SET(listening, &readable);
        timeval wait{0, 200 * 1000};
        if (::select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
        const SOCKET client = ::accept(listening, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        {
            // Counted before the thread exists; otherwise WaitIdle could see zero for a connection
            // already accepted.
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_busy;
        }
        m_clients.emplace_back([this, client] {
            Answer(client);
            ::closesocket(client);
            {
                std::lock_guard<std::mutex> guard(m_lock);
                --m_busy;
            }
            m_arrived.notify_all();
        });
    }
}

void LoopbackCollector::Answer(uintptr_t socket) {
    const SOCKET client = static_cast<SOCKET>(socket);
    DWORD timeoutMs = 5000;
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs),
                 sizeof timeoutMs);
    std::string request;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    size_t bodyLength = 0;
    for (;;) {
        // The 4 is the blank line's "\r\n\r\n". With headEnd 100 and a body of 20, reading goes on
        // until 124 bytes are there.
        if (headEnd != std::string::npos && request.size() >= headEnd + 4 + bodyLength) break;
        const int got = ::recv(client, buffer, sizeof buffer, 0);
        // A closed connection, 5 s of silence or an oversized request ends here without a reply.
        if (got <= 0 || request.size() > kMaxRequestBytes) return;
        request.append(buffer, static_cast<size_t>(got));
        if (headEnd == std::string::npos) {
            headEnd = request.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                bodyLength = std::strtoul(HeaderValue(request.substr(0, headEnd), "content-length").c_str(),
                                          nullptr, 10);
            }
        }
    }
    const bool post = request.compare(0, 5, "POST ") == 0;
    int status = 200;
    uint32_t delayMs = 0;
    std::string body;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (post) ++m_posts;
        // Copied under the lock, so a later SetAnswer leaves this request alone and the delay
        // blocks nobody else. The delay runs in 50 ms steps: 120 becomes 150.
        status = m_status;
        delayMs = m_delayMs;
        body = post ? "{}" : m_getBody;
    }
    // A slow server keeps the client waiting; it goes on with the request whether the client still waits.
    for (uint32_t waited = 0; waited < delayMs && !m_stop; waited += 50) ::Sleep(50);
    const std::string reply =
        "HTTP/1.1 " + std::to_string(status) + " " + ReasonOf(status) +
        "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n\r\n" + body;
    ::send(client, reply.data(), static_cast<int>(reply.size()), 0);
    if (!post || status < 200 || status > 299) return;
    {
        // Stored only after the reply was sent, so a client may have its answer before Bodies
        // shows the record; WaitForBodies covers that gap.
        std::lock_guard<std::mutex> guard(m_lock);
        m_bodies.push_back(request.substr(headEnd + 4, bodyLength));
    }
    m_arrived.notify_all();
}

}  // namespace e2e
