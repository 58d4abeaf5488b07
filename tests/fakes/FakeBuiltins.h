#pragma once
// The fake servicing tools' built-in scenarios, in the same line format as a scenario file.
#include <string>

namespace fakes {
// The script of a built-in scenario ("ping", "ping-timeout", "ping-nohost", "dism", "dism-fail", "sfc",
// "sfc-denied", "timeout"); empty when there is none of that name.
std::string BuiltinScenario(const std::string& name);
}  // namespace fakes
