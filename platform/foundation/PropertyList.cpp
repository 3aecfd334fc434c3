/*
 * Front door for property lists in either format. Readers choose the parser from the binary header
 * and log any failure under a caller-given name. Writers pick the binary or XML serializer and
 * hand the bytes on.
 */
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PlistBinary.h"
#include "platform/foundation/PlistXml.h"

std::optional<PlistValue> readPropertyList(const std::vector<uint8_t>& bytes, const std::string& source) {
    std::string error;
    // Input without the binary header, including empty input, goes to the XML parser.
    std::optional<PlistValue> value = hasBinaryPlistHeader(bytes.data(), bytes.size())
                                          ? parseBinaryPlist(bytes.data(), bytes.size(), error)
                                          : parseXmlPlist(bytes.data(), bytes.size(), error);
    if (!value) systemLog("Cannot read property list %s: %s", source.c_str(), error.c_str());
    return value;
}

std::optional<PlistValue> readPropertyListFile(const std::string& path) {
    std::optional<std::vector<uint8_t>> bytes = readFileContents(path);
    // A file that cannot be read gives no value and no log line from this function.
    if (!bytes) return std::nullopt;
    return readPropertyList(*bytes, path);
}

std::vector<uint8_t> serializePropertyList(const PlistValue& value, PlistFormat format) {
    // Every format other than Binary is written as XML.
    return format == PlistFormat::Binary ? writeBinaryPlist(value) : writeXmlPlist(value);
}

bool writePropertyListFile(const std::string& path, const PlistValue& value, PlistFormat format) {
    return writeFileAtomically(path, serializePropertyList(value, format));
}
