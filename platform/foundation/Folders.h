#pragma once
// Where the application's files live: the read-only bundle (resources/) and the
// writable documents folder. The launcher sets both before the system starts;
// tests point the documents folder at a fresh temporary folder.

#include <string>

void setBundleDirectory(const std::string& path);
std::string bundleDirectory();

void setDocumentsDirectory(const std::string& path);
// The documents folder; it is created when it does not exist yet.
std::string documentsDirectory();
