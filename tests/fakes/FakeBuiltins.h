#pragma once
// The fake servicing tools' built-in scenarios, in the same line format as a scenario file.
#include <string>

namespace fakes {
// The script of a built-in scenario ("ping", "ping-timeout", "dism", "dism-fail", "dism-win7", "sfc",
// "sfc-denied", "sfc-pending", "timeout", ...; README.md lists them); empty when there is none of that name.
std::string BuiltinScenario(const std::string& name);
}  // namespace fakes
