#pragma once
// Whole-file reading and the zlib-based decoders: zlib or gzip data in memory,
// gzip files and the compressed container (".ccz": a 16-byte big-endian header
// "CCZ!", type 0 = zlib, version <= 2, reserved, uncompressed length; then one
// zlib stream). Every decoder stops at a maximum output size, so a hostile
// file cannot make it allocate without end; failures leave the buffer empty.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The most any decoder produces unless the caller allows less.
constexpr size_t kZipMaximumOutput = size_t{256} << 20;
// The first output buffer of inflateMemory.
constexpr size_t kInflateDefaultHint = size_t{256} << 10;

// Reads a regular file whole; answers its length, or -1 with the buffer empty
// (also for a file larger than the maximum).
int64_t loadFileIntoMemory(const std::string& path, std::vector<uint8_t>& out, size_t maximum = kZipMaximumOutput);

// Inflates a zlib or gzip stream (the header is recognised), starting with a
// buffer of the hint's size and doubling it. Answers the inflated length, or 0
// with the buffer empty on corrupt or truncated data or output past the maximum.
size_t inflateMemoryWithHint(const uint8_t* in, size_t inLength, std::vector<uint8_t>& out,
                             size_t outLengthHint, size_t maximum = kZipMaximumOutput);
size_t inflateMemory(const uint8_t* in, size_t inLength, std::vector<uint8_t>& out);

// Reads a gzip file; answers the inflated length, or -1 with the buffer empty.
int64_t inflateGZipFile(const std::string& path, std::vector<uint8_t>& out,
                        size_t maximum = kZipMaximumOutput);

// Reads a compressed container; answers the uncompressed length, or -1 with the buffer empty.
int64_t inflateCCZFile(const std::string& path, std::vector<uint8_t>& out,
                       size_t maximum = kZipMaximumOutput);
