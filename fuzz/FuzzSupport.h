#pragma once
// What every harness shares: a private bundle and documents folder for the
// process, the input written as a file there, the system log kept quiet
// (KESTROVA_FUZZ_LOG=1 shows it), and the clean-up that keeps one input from
// shaping the next.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Makes the folders and marks this thread as the main one; once per process.
void startFuzzing();

// The bytes written as a file of the bundle or the documents folder; answers its full path.
std::string writeBundleFile(const std::string& name, const uint8_t* data, size_t size);
std::string writeBundleFile(const std::string& name, const std::string& text);
std::string writeBundleFile(const std::string& name, const std::vector<uint8_t>& bytes);
std::string writeDocumentsFile(const std::string& name, const uint8_t* data, size_t size);

// Empties the documents folder (files moved aside, saves) and drains the
// autorelease pool and the main thread's queue.
void finishInput();

// Stops the run as a finding: a property every input must keep was broken.
[[noreturn]] void fuzzFailure(const char* what);
