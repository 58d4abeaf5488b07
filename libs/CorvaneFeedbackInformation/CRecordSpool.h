#pragma once
// Feedback records not yet delivered, one JSON line each, in records.jsonl under the user's local application
// data as the user's profile places it (never beside the program: its folder is removed when it ends). Every
// record is put here before it is sent and taken out once delivered. Safe across threads and processes: file
// changes are serialised by a named mutex, and only one sender works through it at a time. The file and its
// folder are reached only through checked handles (CVerifiedFolder): a link planted in their place is
// refused, never followed. The spool is kept small: beyond kMaxRecords records or kMaxBytes bytes the oldest
// go first.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "libs/common/CUniqueHandle.h"

class CVerifiedFolder;

class CRecordSpool {
public:
    static constexpr size_t kMaxRecords = 100;
    static constexpr size_t kMaxBytes = 64 * 1024;

    // What became of one record handed to the collector.
    enum class Outcome {
        Delivered,  // taken: out of the spool
        Refused,    // refused (a 4xx): kept for a later start, and the next one is tried all the same
        Failed,     // not now (no network, no answer, a server error): kept, and the sending stops
    };

    // <the user's profile>\AppData\Local\Corvane\Feedback (TokenBase).
    CRecordSpool();
    // <base>\<relative>; `base` must exist.
    CRecordSpool(std::wstring base, std::wstring relative);

    // Appends one record durably (flushed before it returns), dropping the oldest beyond the limits.
    bool Append(const std::string& record);
    // Removes the record with this id, if it is there.
    bool Remove(const std::string& recordId);
    // The records in the order they were spooled; torn lines are skipped.
    std::vector<std::string> Records();
    // Sends the records that are in the spool when it starts, oldest first, removing each one that `send`
    // reports delivered, passing over one that is refused, and stopping at the first that fails. Returns at
    // once when another sender is at work. Records added meanwhile are left to whoever added them.
    void SendPending(
        const std::function<Outcome(const std::string& record, const std::string& recordId)>& send);

    // <base>\<relative>\records.jsonl as the path reads; empty without a base.
    const std::wstring& File() const { return m_file; }

    // <profile>\AppData\Local of this process's user, from the system's profile list; empty when unknown.
    static std::wstring TokenBase();
    // The name of the spool's lock of this kind ("Spool", "Sender") for the spool folder.
    static std::wstring LockName(const wchar_t* kind, const std::wstring& folder);

private:
    // Under the file lock, with the folder checked and the records read: runs `change`, which may rewrite the
    // file. False when the spool has no file, the lock is not had in time, or the records cannot be read.
    bool ChangeLocked(
        const std::function<bool(const CVerifiedFolder& folder, std::vector<std::string>& records)>& change);
    bool ReadLocked(const class CVerifiedFolder& folder, std::vector<std::string>& records);
    bool RewriteLocked(const class CVerifiedFolder& folder, const std::vector<std::string>& records);
    bool AppendLocked(const class CVerifiedFolder& folder, const std::string& line);

    std::wstring m_base;
    std::wstring m_relative;
    std::wstring m_file;
    CUniqueHandle m_fileLock;
    CUniqueHandle m_senderLock;
};
