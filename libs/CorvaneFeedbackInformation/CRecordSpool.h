#pragma once
// Feedback records that could not be delivered yet, one JSON line each, in records.jsonl under the user's
// local application data (never beside the program: its folder is removed when it ends). Safe across threads
// and processes: file changes are serialised by a named mutex, and only one sender works through it at a
// time.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "libs/common/CUniqueHandle.h"

class CRecordSpool {
public:
    // %LOCALAPPDATA%\Corvane\Feedback
    CRecordSpool();
    explicit CRecordSpool(std::wstring folder);

    // Appends one record durably (flushed before it returns).
    bool Append(const std::string& record);
    // Removes the record with this id, if it is there.
    bool Remove(const std::string& recordId);
    // The records in the order they were spooled; torn lines are skipped.
    std::vector<std::string> Records();
    // Sends the records oldest first, removing each one once `send` reports it delivered, and stops at the
    // first that fails. Returns at once when another sender is at work.
    void SendPending(const std::function<bool(const std::string& record, const std::string& recordId)>& send);

    const std::wstring& File() const { return m_file; }

private:
    bool Rewrite(const std::vector<std::string>& records);
    bool TryRewrite(const std::vector<std::string>& records);
    bool ReadLocked(std::vector<std::string>& records);

    std::wstring m_folder;
    std::wstring m_file;
    CUniqueHandle m_fileLock;
    CUniqueHandle m_senderLock;
};
