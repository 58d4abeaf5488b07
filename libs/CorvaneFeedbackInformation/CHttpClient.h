#pragma once
// One HTTP(S) request through WinHTTP with an overall deadline.
#include <windows.h>

#include <functional>
#include <string>

class CHttpClient {
public:
    struct Response {
        bool answered = false;  // a complete response arrived
        DWORD status = 0;
        std::string body;
        bool Succeeded() const { return answered && status >= 200 && status < 300; }
        // The server will never take this request as it is (a 4xx other than time-out and too many requests):
        // sending it again changes nothing.
        bool Refused() const {
            return answered && status >= 400 && status < 500 && status != 408 && status != 429;
        }
    };

    // Sends the request and waits at most `deadlineMs` for the whole exchange. When the deadline passes
    // first, `onGiveUp` runs, and should the response still come later, `onLateResponse` runs with it; the
    // two never overlap and the second runs only after the first.
    static Response Request(const std::wstring& method, const std::wstring& url, const std::string& body,
                            DWORD deadlineMs, std::function<void()> onGiveUp = {},
                            std::function<void(const Response&)> onLateResponse = {});

    // True for an ordinary absolute http:// or https:// address (the one shared check, WebAddress.h).
    static bool IsWebAddress(const std::wstring& text);

private:
    static Response Exchange(const std::wstring& method, const std::wstring& url, const std::string& body,
                             DWORD phaseTimeoutMs);
};
