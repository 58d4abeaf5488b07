#include <winsock2.h>
#include <windows.h>

#include "tests/support/CLoopbackHttpServer.h"

#include <chrono>
#include <cstdlib>

namespace test_support {

namespace {

constexpr size_t kMaxRequestBytes = 1 << 20;
// A client that connects and sends nothing is let go after this; Stop never waits on it longer.
constexpr DWORD kReceiveMs = 5000;
constexpr DWORD kSilentMs = 30000;

bool ReadRequest(SOCKET client, std::string& method, std::string& path, std::string& body) {
    DWORD timeoutMs = kReceiveMs;
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        int got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0 || data.size() > kMaxRequestBytes) { return false; }
        data.append(buffer, got);
    }
    std::string head = data.substr(0, headerEnd);
    size_t firstSpace = head.find(' ');
    size_t secondSpace = head.find(' ', firstSpace + 1);
    method = head.substr(0, firstSpace);
    path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    size_t length = 0;
    std::string lower = head;
    for (char& c : lower) { c = static_cast<char>(tolower(static_cast<unsigned char>(c))); }
    size_t at = lower.find("\r\ncontent-length:");
    if (at != std::string::npos) { length = strtoul(lower.c_str() + at + 17, nullptr, 10); }
    body = data.substr(headerEnd + 4);
    while (body.size() < length) {
        int got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0 || body.size() > kMaxRequestBytes) { return false; }
        body.append(buffer, got);
    }
    return true;
}

void SendAll(SOCKET client, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        int sent = send(client, text.data() + done, static_cast<int>(text.size() - done), 0);
        if (sent <= 0) { return; }
        done += sent;
    }
}

sockaddr_in LoopbackAddress(uint16_t port) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

}  // namespace

CLoopbackHttpServer::CLoopbackHttpServer() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

CLoopbackHttpServer::~CLoopbackHttpServer() {
    Stop();
    CloseHandle(m_stop);
    WSACleanup();
}

bool CLoopbackHttpServer::Start(uint16_t port) {
    if (m_listener != kNoSocket) { return false; }
    ResetEvent(m_stop);
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET) { return false; }
    sockaddr_in address = LoopbackAddress(port != 0 ? port : m_port);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0) {
        closesocket(listener);
        return false;
    }
    m_listener = listener;
    int size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this, listener] { AcceptLoop(listener); });
    return true;
}

void CLoopbackHttpServer::Stop() {
    if (m_listener == kNoSocket) { return; }
    SetEvent(m_stop);
    // Closing the listener ends the accept loop's wait.
    closesocket(static_cast<SOCKET>(m_listener));
    m_listener = kNoSocket;
    if (m_thread.joinable()) { m_thread.join(); }
    for (auto& client : m_clients) { client.join(); }
    m_clients.clear();
}

std::wstring CLoopbackHttpServer::Url(const std::string& path) const {
    return L"http://127.0.0.1:" + std::to_wstring(m_port) + std::wstring(path.begin(), path.end());
}

uint16_t CLoopbackHttpServer::FreePort() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) { return 0; }
    uint16_t port = 0;
    const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (probe != INVALID_SOCKET) {
        sockaddr_in address = LoopbackAddress(0);
        int length = sizeof address;
        if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
        closesocket(probe);
    }
    WSACleanup();
    return port;
}

void CLoopbackHttpServer::SetMode(Mode mode) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mode = mode;
}

void CLoopbackHttpServer::SetFailStatus(int status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failStatus = status;
}

void CLoopbackHttpServer::SetSlowDelay(uint32_t delayMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_slowMs = delayMs;
}

void CLoopbackHttpServer::Serve(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bodies[path] = body;
}

std::vector<std::string> CLoopbackHttpServer::Requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::vector<std::string> CLoopbackHttpServer::Posted() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_posted;
}

size_t CLoopbackHttpServer::PostsTaken() {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t posts = 0;
    for (const std::string& request : m_requests) { posts += request.rfind("POST ", 0) == 0 ? 1 : 0; }
    return posts;
}

template <typename Condition>
bool CLoopbackHttpServer::WaitFor(uint32_t timeoutMs, Condition condition) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), condition);
}

bool CLoopbackHttpServer::WaitForPosts(size_t count, uint32_t timeoutMs) {
    return WaitFor(timeoutMs, [&] { return m_posted.size() >= count; });
}

bool CLoopbackHttpServer::WaitForAnswers(size_t count, uint32_t timeoutMs) {
    return WaitFor(timeoutMs, [&] { return m_answers >= count; });
}

bool CLoopbackHttpServer::WaitIdle(uint32_t timeoutMs) {
    return WaitFor(timeoutMs, [&] { return m_busy == 0; });
}

void CLoopbackHttpServer::AcceptLoop(uintptr_t listener) {
    for (;;) {
        const SOCKET client = accept(static_cast<SOCKET>(listener), nullptr, nullptr);
        if (client == INVALID_SOCKET) { return; }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_busy;
        }
        m_clients.emplace_back([this, client] { Handle(client); });
    }
}

int CLoopbackHttpServer::Respond(const std::string& method, const std::string& path, const std::string& body,
                                 std::string& answer, std::string& headers) {
    m_requests.push_back(method + " " + path);
    if (m_mode == Mode::Redirect) {
        const bool moved = path.rfind("/moved", 0) == 0;
        const auto served = m_bodies.find(moved ? path.substr(6) : path);
        answer = !moved ? "moved" : served != m_bodies.end() ? served->second : "ok";
        if (!moved) { headers = "Location: /moved" + (method == "POST" ? std::string() : path) + "\r\n"; }
        return moved ? 200 : 302;
    }
    if (m_mode == Mode::RefuseFirst && method == "POST" && !m_refused) {
        m_refused = true;
        answer = "bad record";
        return 400;
    }
    const bool answering = m_mode == Mode::Answer || m_mode == Mode::Slow || m_mode == Mode::RefuseFirst;
    if (answering && method == "POST") {
        m_posted.push_back(body);
        answer = "ok";
        return 200;
    }
    if (m_mode == Mode::Answer || m_mode == Mode::Slow) {
        auto it = m_bodies.find(path);
        answer = it == m_bodies.end() ? "not here" : it->second;
        return it == m_bodies.end() ? 404 : 200;
    }
    answer = "broken";
    return m_failStatus;
}

void CLoopbackHttpServer::Handle(uintptr_t socket) {
    const SOCKET client = static_cast<SOCKET>(socket);
    std::string method, path, body;
    if (ReadRequest(client, method, path, body)) {
        Mode mode;
        uint32_t slowMs;
        std::string answer;
        std::string headers;
        int status;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            mode = m_mode;
            slowMs = m_slowMs;
            status = Respond(method, path, body, answer, headers);
        }
        m_changed.notify_all();
        if (mode == Mode::Silent) {
            WaitForSingleObject(m_stop, kSilentMs);
        } else {
            if (mode == Mode::Slow) {
                // A slow server goes on with the request whether the client still waits.
                WaitForSingleObject(m_stop, slowMs);
            }
            SendAll(client, "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
                                "\r\n" + headers +
                                "Content-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                                std::to_string(answer.size()) + "\r\n\r\n" + answer);
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_answers;
        }
    }
    shutdown(client, SD_BOTH);
    closesocket(client);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_busy;
    }
    m_changed.notify_all();
}

}  // namespace test_support
