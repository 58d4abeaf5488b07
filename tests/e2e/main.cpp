// The end-to-end test program. Besides running its tests it stands in for a browser: the tests register it
// for web addresses in their Wine prefix, and started with --record-address <address> it appends the address
// to the file named by RZ_E2E_ADDRESS_RECORD and ends.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/E2eSupport.h"

namespace {

int RecordAddress(const std::wstring& address) {
    wchar_t path[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(e2e::kAddressRecordVariable, path, MAX_PATH)) return 1;
    std::ofstream(path, std::ios::binary | std::ios::app) << e2e::Utf8(address) << "\n";
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 2 && std::wstring(argv[1]) == e2e::kRecordAddress) return RecordAddress(argv[2]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
