// Base64 of the standard alphabet, as the documents store binary data.
//
// Encoding pads the last group with "=" and breaks the text into lines of 76
// characters joined by CR LF, with no break after the last line.  Decoding
// takes the alphabet's characters in groups of four and ignores every other
// character (line breaks, "=", spaces), so it never fails: a final incomplete
// group gives as many whole bytes as its bits allow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nuv::persistence {

void appendBase64(std::string& out, const void* data, size_t size);
std::string base64Encode(const void* data, size_t size);

// The number of bytes base64Decode gives for text, without decoding it.
size_t base64DecodedSize(std::string_view text);
std::vector<uint8_t> base64Decode(std::string_view text);
// Decodes into dest, at most capacity bytes; returns the bytes written.
size_t base64DecodeInto(std::string_view text, uint8_t* dest, size_t capacity);

}  // namespace nuv::persistence
