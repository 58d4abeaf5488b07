/*
 * Saves a variable's value on construction, sets the new one, and undoes this on destruction.
 */
#include "tests/support/ScopedEnv.h"

#include <windows.h>

namespace test_support {

ScopedEnv::ScopedEnv(const wchar_t* name, const std::wstring& value) : m_name(name) {
    // This length counts the terminator: "abc" gives 4, and the second call's 3 trims it.
    const DWORD length = ::GetEnvironmentVariableW(name, nullptr, 0);
    m_hadOld = length > 0;
    if (m_hadOld) {
        m_old.resize(length);
        m_old.resize(::GetEnvironmentVariableW(name, m_old.data(), length));
    }
    ::SetEnvironmentVariableW(name, value.c_str());
}

ScopedEnv::~ScopedEnv() { ::SetEnvironmentVariableW(m_name.c_str(), m_hadOld ? m_old.c_str() : nullptr); }

}  // namespace test_support
