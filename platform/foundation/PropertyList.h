#pragma once
// Reading and writing property lists in either format. Readers detect the
// format from the first bytes ("bplist00" or XML); a file that cannot be read
// gives a log line and no value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/PlistValue.h"

enum class PlistFormat { Xml, Binary };

// `source` names the bytes in the log line (a file name, for example).
std::optional<PlistValue> readPropertyList(const std::vector<uint8_t>& bytes, const std::string& source = "data");
std::optional<PlistValue> readPropertyListFile(const std::string& path);

std::vector<uint8_t> serializePropertyList(const PlistValue& value, PlistFormat format);
// Written atomically (see writeFileAtomically).
bool writePropertyListFile(const std::string& path, const PlistValue& value, PlistFormat format);
