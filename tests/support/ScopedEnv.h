#pragma once
// ScopedEnv: an environment variable set for the life of the object; children started meanwhile inherit it.
#include <string>

namespace test_support {

class ScopedEnv {
public:
    ScopedEnv(const wchar_t* name, const std::wstring& value);
    // Puts the earlier value back, or removes the variable when it had none.
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::wstring m_name;
    std::wstring m_old;
    bool m_hadOld = false;
};

}  // namespace test_support
