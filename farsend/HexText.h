#pragma once
// Bytes as text: two lower-case hexadecimal digits per byte, and back.
#include <cstddef>
#include <string>

std::string ToHex(const unsigned char* bytes, size_t count);
// False (bytes unchanged) for an odd length or a character that is not a
// hexadecimal digit; either case is read.
bool FromHex(const std::string& text, std::string& bytes);
