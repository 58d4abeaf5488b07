#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the feedback library's tests: serves fixed bodies for GET and
// keeps the bodies of POST requests.
#include <winsock2.h>
#include <windows.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CLoopbackHttpServer {
public:
    // Answer: 200 (404 for unknown GET paths); Fail: 500 to everything; Silent: never answers;
    // Slow: takes the request at once but answers as Answer only after kSlowMs;
    // Redirect: answers every POST with 302 to /moved, whose GET answers 200 (a POST is not kept), and every
    // GET of a path p with 302 to /moved<p>, which answers 200 with what p serves;
    // RefuseFirst: answers the first POST with 400 without keeping it, then as Answer.
    enum class Mode { Answer, Fail, Silent, Slow, Redirect, RefuseFirst };
    static constexpr int kSlowMs = 4500;

    CLoopbackHttpServer();
    ~CLoopbackHttpServer();
    CLoopbackHttpServer(const CLoopbackHttpServer&) = delete;
    CLoopbackHttpServer& operator=(const CLoopbackHttpServer&) = delete;

    bool Start();
    void Stop();
    std::wstring Url(const std::string& path) const;
    unsigned short Port() const { return m_port; }

    void SetMode(Mode mode);
    void Serve(const std::string& path, const std::string& body);
    std::vector<std::string> Posted();
    // "METHOD path" of every request taken, in order.
    std::vector<std::string> Requests();
    // Waits until at least `count` bodies were posted.
    bool WaitForPosts(size_t count, int timeoutMs);
    // Waits until at least `count` answers have been sent (a slow answer counts once it has gone out).
    bool WaitForAnswers(size_t count, int timeoutMs);

private:
    void AcceptLoop();
    void Handle(SOCKET client);

    SOCKET m_listener = INVALID_SOCKET;
    unsigned short m_port = 0;
    std::thread m_thread;
    std::vector<std::thread> m_clients;
    std::mutex m_mutex;
    Mode m_mode = Mode::Answer;
    std::map<std::string, std::string> m_bodies;
    std::vector<std::string> m_posted;
    std::vector<std::string> m_requests;
    size_t m_answers = 0;
    bool m_refused = false;
    HANDLE m_stop = nullptr;
};
