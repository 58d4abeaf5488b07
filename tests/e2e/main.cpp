// The end-to-end test program. Besides running its tests it stands in for a browser: the tests register it
// for web addresses in their Wine prefix, and started with --record-address [<record file>] <address> it
// appends the address to the record file (by default the one named by RZ_E2E_ADDRESS_RECORD), notes the
// process that started it in <record file>.openers, and ends.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <fstream>
#include <string>

#include "tests/e2e/E2eSupport.h"

namespace {

DWORD ParentProcessId() {
    DWORD parent = 0;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) { return 0; }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == ::GetCurrentProcessId()) { parent = entry.th32ParentProcessID; }
    }
    ::CloseHandle(snapshot);
    return parent;
}

int RecordAddress(std::wstring record, const std::wstring& address) {
    if (record.empty()) {
        wchar_t path[MAX_PATH] = {};
        if (!::GetEnvironmentVariableW(e2e::kAddressRecordVariable, path, MAX_PATH)) { return 1; }
        record = path;
    }
    std::ofstream(record.c_str(), std::ios::binary | std::ios::app) << e2e::Utf8(address) << "\n";
    std::ofstream((record + e2e::kOpenerRecordSuffix).c_str(), std::ios::binary | std::ios::app)
        << ParentProcessId() << "\n";
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 3 && std::wstring(argv[1]) == e2e::kRecordAddress) { return RecordAddress(argv[2], argv[3]); }
    if (argc > 2 && std::wstring(argv[1]) == e2e::kRecordAddress) { return RecordAddress({}, argv[2]); }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
