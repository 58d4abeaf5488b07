#pragma once
// Names shared by the end-to-end test program and the programs it starts.
namespace e2e {

// Role of the test program when the shell opens an address with it (a stand-in browser, see main.cpp).
inline constexpr const wchar_t* kRecordAddress = L"--record-address";
// Environment variable naming the file where the stand-in browser appends the addresses it was given.
inline constexpr const wchar_t* kAddressRecordVariable = L"RZ_E2E_ADDRESS_RECORD";
// Appended to the record file's name: the file where the stand-in browser notes the process that started it.
inline constexpr const wchar_t* kOpenerRecordSuffix = L".openers";
// Environment variable with the drive letters that the panel host presents as USB drives.
inline constexpr const wchar_t* kUsbDrivesVariable = L"RZ_E2E_USB_DRIVES";

}  // namespace e2e
