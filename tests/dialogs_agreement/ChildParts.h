#pragma once
// The parts the e2e test program plays when a test starts it as a child process (see main.cpp).
namespace agreement_test {

inline constexpr const wchar_t* kAgreementChild = L"--agreement-child";
inline constexpr const wchar_t* kVersionChild = L"--version-child";
inline constexpr const wchar_t* kRecordAddress = L"--record-address";

// Exit codes of a child whose part did not end the process.
inline constexpr int kReturnedNormally = 7;
inline constexpr int kNoLibrary = 8;

}  // namespace agreement_test
