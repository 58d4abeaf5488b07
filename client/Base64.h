#pragma once
// Base64 as the service clients write the device type: decoding with their exact rules, and the
// encoding that the maintainer tool uses to make such texts.
#include <cstddef>
#include <cstdint>
#include <string>

// Decodes text (read up to its terminating zero) into output and returns the number of bytes written, or -1
// when a group is invalid or a byte would pass limit (0: no limit); bytes written before a failure stay.
// A leading "+ " is skipped, a carriage return ends the text, and decoding stops after a group that ends
// in "=".
int Base64Decode(const char* text, std::uint8_t* output, int limit);

// Standard Base64 with "=" padding.
std::string Base64Encode(const std::uint8_t* data, std::size_t length);
