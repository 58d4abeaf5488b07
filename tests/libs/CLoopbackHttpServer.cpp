#include "tests/libs/CLoopbackHttpServer.h"

#include <ws2tcpip.h>

#include <chrono>

namespace {

// Returns false when the peer closes or an error comes before the headers and the announced body
// are complete; TCP may deliver both in pieces of any size.
bool ReadRequest(SOCKET client, std::string& method, std::string& path, std::string& body) {
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        int got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return false;
        }
        data.append(buffer, got);
    }
    std::string head = data.substr(0, headerEnd);
    size_t firstSpace = head.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from index
    // 4.
    size_t secondSpace = head.find(' ', firstSpace + 1);
    method = head.substr(0, firstSpace);
    path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    size_t length = 0;
    std::string lower = head;
    for (char& c : lower) {
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
    size_t at = lower.find("\r\ncontent-length:");
    if (at != std::string::npos) {
        // Skips the 17 characters of the search text, line break included; strtoul itself passes
        // over the blank after the colon.
        length = strtoul(lower.c_str() + at + 17, nullptr, 10);
    }
    // The last read for the headers may already hold the start of the body, so only the remainder
    // is awaited.
    body = data.substr(headerEnd + 4);
    while (body.size() < length) {
        int got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return false;
        }
        body.append(buffer, got);
    }
    return true;
}

void SendAll(SOCKET client, const std::string& text) {
    size_t done = 0;
    // send may take only part of the text, so the rest goes out in further calls.
    while (done < text.size()) {
        int sent = send(client, text.data() + done, static_cast<int>(text.size() - done), 0);
        if (sent <= 0) {
            return;
        }
        done += sent;
    }
}

}  // namespace

CLoopbackHttpServer::CLoopbackHttpServer() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    // Manual reset, so one signal releases every waiting handler and stays set until the next
    // Start.
    m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

CLoopbackHttpServer::~CLoopbackHttpServer() {
    Stop();
    CloseHandle(m_stop);
    WSACleanup();
}

bool CLoopbackHttpServer::Start() {
    ResetEvent(m_stop);
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listener == INVALID_SOCKET) {
        return false;
    }
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(m_port);  // the same port again after a Stop
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 16) != 0) {
        closesocket(m_listener);
        m_listener = INVALID_SOCKET;
        return false;
    }
    int size = sizeof address;
    // Port 0 lets the system pick a free one at bind, so the real number is read back here.
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { AcceptLoop(); });
    return true;
}

void CLoopbackHttpServer::Stop() {
    if (m_listener == INVALID_SOCKET) {
        return;
    }
    // The signal ends the handlers' waits and closing the listener makes accept fail. The accept
    // thread is joined before the client list is walked, because that thread adds to it.
    SetEvent(m_stop);
    closesocket(m_listener);
    m_listener = INVALID_SOCKET;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    for (auto& client : m_clients) {
        client.join();
    }
    m_clients.clear();
}

std::wstring CLoopbackHttpServer::Url(const std::string& path) const {
    return L"http://127.0.0.1:" + std::to_wstring(m_port) + std::wstring(path.begin(), path.end());
}

void CLoopbackHttpServer::SetMode(Mode mode) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mode = mode;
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

bool CLoopbackHttpServer::WaitForPosts(size_t count, int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (Posted().size() >= count) {
            return true;
        }
        Sleep(20);
    }
    // One last look, for a post that arrived during the final sleep.
    return Posted().size() >= count;
}

bool CLoopbackHttpServer::WaitForAnswers(size_t count, int timeoutMs) {
    auto answered = [&] {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_answers >= count;
    };
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (answered()) {
            return true;
        }
        Sleep(20);
    }
    return answered();
}

void CLoopbackHttpServer::AcceptLoop() {
    for (;;) {
        SOCKET client = accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET) {
            return;
        }
        m_clients.emplace_back([this, client] { Handle(client); });
    }
}

void CLoopbackHttpServer::Handle(SOCKET client) {
    std::string method, path, body;
    if (ReadRequest(client, method, path, body)) {
        Mode mode;
        std::string answer;
        std::string extraHeaders;
        int status = 200;
        {
            // The lock covers choosing the reply but not waiting or sending, so a slow reply does
            // not hold up other requests or the test's own calls.
            std::lock_guard<std::mutex> lock(m_mutex);
            mode = m_mode;
            m_requests.push_back(method + " " + path);
            if (mode == Mode::Redirect) {
                const bool moved = path.rfind("/moved", 0) == 0;
                // "/moved/a" looks up "/a"; plain "/moved", where a POST is sent on to, looks up
                // the empty path.
                const auto served = m_bodies.find(moved ? path.substr(6) : path);
                status = moved ? 200 : 302;
                answer = !moved ? "moved" : served != m_bodies.end() ? served->second : "ok";
                if (!moved)
                    extraHeaders = "Location: /moved" + (method == "POST" ? std::string() : path) + "\r\n";
            } else if (mode == Mode::RefuseFirst && method == "POST" && !m_refused) {
                // Stays set for the object's life, so choosing the mode again does not bring a
                // second refusal.
                m_refused = true;
                status = 400;
                answer = "bad record";
            } else if ((mode == Mode::Answer || mode == Mode::Slow || mode == Mode::RefuseFirst) &&
                       method == "POST") {
                m_posted.push_back(body);
                answer = "ok";
            } else if (mode == Mode::Answer || mode == Mode::Slow) {
                auto it = m_bodies.find(path);
                status = it == m_bodies.end() ? 404 : 200;
                answer = it == m_bodies.end() ? "not here" : it->second;
            } else {
                // Silent also lands here, but its status and text are not sent.
                status = 500;
                answer = "broken";
            }
        }
        if (mode == Mode::Silent) {
            // Holds the connection open without a byte until Stop, or for 30 seconds at most.
            WaitForSingleObject(m_stop, 30000);
        } else {
            if (mode == Mode::Slow) {
                WaitForSingleObject(m_stop, kSlowMs);
            }
            SendAll(client, "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
                                "\r\n" + extraHeaders +
                                "Content-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                                std::to_string(answer.size()) + "\r\n\r\n" + answer);
            // Counted once SendAll has returned, even if the client went away early.
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_answers;
        }
    }
    shutdown(client, SD_BOTH);
    closesocket(client);
}
