#pragma once
// One feedback record: a single line of JSON with a unique record id, as sent to the collector and kept in
// the spool.
#include <string>

class CFeedbackRecord {
public:
    static std::string Make(const std::wstring& toolId, const std::wstring& version, int answerKind,
                            const std::wstring& timeText, const std::wstring& deviceText);
    // The record id of a line made by Make; empty when the line is not such a record (a torn write, say).
    static std::string IdOf(const std::string& line);
    // The current time as the program sends it: seconds since 1970 UTC, signed 32-bit decimal.
    static std::wstring Now();

private:
    static std::string NewId();
};
