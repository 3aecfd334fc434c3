/*
 * Loads and inflates resource data into caller-owned byte vectors under a size ceiling.
 * inflateMemoryWithHint runs zlib's streaming inflate into a buffer that starts from the hint and
 * doubles. Gzip files are read through gzread in doubling chunks. CCZ files are loaded whole,
 * their 16-byte header is checked, and the rest is uncompressed in one call. Every failure leaves
 * out empty and answers 0 or −1.
 */
#include "engine/core/ZipUtils.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/foundation/ByteReader.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"

namespace {

// A hint of 0 would never grow by doubling; a hint read from a file is no
// reason to allocate a huge buffer before a byte has inflated.
constexpr size_t kInflateMinimumBuffer = 4096;
constexpr size_t kInflateLargestFirstBuffer = size_t{16} << 20;
constexpr size_t kGZipFirstRead = size_t{512} << 10;
constexpr size_t kCCZHeaderSize = 16;

// Resizes without throwing; false when the memory cannot be had.
bool tryResize(std::vector<uint8_t>& buffer, size_t size) {
    try {
        buffer.resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// Releases the capacity too, so a failed large inflate gives its memory back at once.
int64_t failWithEmpty(std::vector<uint8_t>& out, int64_t answer) {
    out.clear();
    out.shrink_to_fit();
    return answer;
}

}  // namespace

int64_t loadFileIntoMemory(const std::string& path, std::vector<uint8_t>& out, size_t maximum) {
    std::optional<std::vector<uint8_t>> bytes = readFileContents(path, maximum);
    if (!bytes) return failWithEmpty(out, -1);
    out = std::move(*bytes);
    return static_cast<int64_t>(out.size());
}

size_t inflateMemoryWithHint(const uint8_t* in, size_t inLength, std::vector<uint8_t>& out,
                             size_t outLengthHint, size_t maximum) {
    out.clear();
    if (inLength > UINT_MAX) {
        systemLog("zandrel: inflate: %zu bytes of input are more than zlib takes at once", inLength);
        return 0;
    }
    // One byte beyond the maximum tells a stream of exactly the maximum from a longer one.
    const size_t limit = maximum + 1;
    // A hint of 0 starts at 4096 bytes, and a hint of 100 MB starts at 16 MB; a maximum of 1000
    // caps the first buffer at 1001.
    size_t size = std::min({std::max(outLengthHint, kInflateMinimumBuffer), kInflateLargestFirstBuffer, limit});
    if (!tryResize(out, size)) return static_cast<size_t>(failWithEmpty(out, 0));

    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(inLength);
    // 15 + 32 asks zlib to detect a zlib or gzip header itself and to use the largest window.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return static_cast<size_t>(failWithEmpty(out, 0));
    stream.next_out = out.data();
    // avail_out is a uInt in zlib, hence the clamp.
    stream.avail_out = static_cast<uInt>(std::min<size_t>(size, UINT_MAX));

    for (;;) {
        int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) break;
        if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR) {
            systemLog("zandrel: inflate: bad data (%s)", stream.msg ? stream.msg : "no dictionary");
            inflateEnd(&stream);
            return static_cast<size_t>(failWithEmpty(out, 0));
        }
        // Stopping with output room left means inflate ran out of input before the stream's end.
        if (stream.avail_out != 0) {
            systemLog("zandrel: inflate: the data ends before the end of its stream");
            inflateEnd(&stream);
            return static_cast<size_t>(failWithEmpty(out, 0));
        }
        // The buffer is full here, and it doubles up to limit. With maximum 10000, a 4096 buffer
        // grows to 8192 and then to 10001, and a stream still unfinished after that fails.
        size_t produced = size;
        if (size >= limit || !tryResize(out, std::min(size * 2, limit))) {
            if (size >= limit) systemLog("zandrel: inflate: the data inflates to more than %zu bytes", maximum);
            inflateEnd(&stream);
            return static_cast<size_t>(failWithEmpty(out, 0));
        }
        size = out.size();
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(std::min<size_t>(size - produced, UINT_MAX));
    }
    // A stream that ends exactly when the limit-sized buffer is full is still one byte too long,
    // which the check below catches.
    size_t length = stream.total_out;
    if (inflateEnd(&stream) != Z_OK) return static_cast<size_t>(failWithEmpty(out, 0));
    if (length > maximum) {
        systemLog("zandrel: inflate: the data inflates to more than %zu bytes", maximum);
        return static_cast<size_t>(failWithEmpty(out, 0));
    }
    out.resize(length);
    return length;
}

size_t inflateMemory(const uint8_t* in, size_t inLength, std::vector<uint8_t>& out) {
    return inflateMemoryWithHint(in, inLength, out, kInflateDefaultHint);
}

int64_t inflateGZipFile(const std::string& path, std::vector<uint8_t>& out, size_t maximum) {
    out.clear();
    const int fd = openRegularFileForReading(path);
    if (fd < 0) return -1;
    // zlib leaves fd open when gzdopen fails, so it is closed here; after success, gzclose closes
    // it.
    gzFile file = gzdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return -1;
    }
    const size_t limit = maximum + 1;
    size_t request = kGZipFirstRead;
    size_t total = 0;
    int64_t answer = 0;
    for (;;) {
        // Each read asks for no more than still fits under limit and no more than gzread's int
        // count can report: 512 KB, then 1 MB, then 2 MB, and so on.
        request = std::min({request, limit - total, size_t{INT_MAX}});
        if (!tryResize(out, total + request)) {
            answer = -1;
            break;
        }
        int count = gzread(file, out.data() + total, static_cast<unsigned>(request));
        if (count < 0) {
            systemLog("zandrel: inflateGZipFile: cannot read %s", path.c_str());
            answer = -1;
            break;
        }
        total += static_cast<size_t>(count);
        // The one byte past maximum lets a file of exactly maximum bytes pass, while a longer one
        // fails here.
        if (total > maximum) {
            systemLog("zandrel: inflateGZipFile: %s inflates to more than %zu bytes", path.c_str(), maximum);
            answer = -1;
            break;
        }
        // A short read means either the end of the data or an error; gzerror below tells the two
        // apart.
        if (static_cast<size_t>(count) < request) break;
        request *= 2;
    }
    if (answer == 0) {
        // A stream cut short reads like a shorter one; zlib keeps the error.
        int error = Z_OK;
        gzerror(file, &error);
        if (error != Z_OK) {
            systemLog("zandrel: inflateGZipFile: %s is damaged or cut short", path.c_str());
            answer = -1;
        }
    }
    gzclose(file);
    if (answer < 0) return failWithEmpty(out, -1);
    out.resize(total);
    return static_cast<int64_t>(total);
}

int64_t inflateCCZFile(const std::string& path, std::vector<uint8_t>& out, size_t maximum) {
    out.clear();
    std::vector<uint8_t> data;
    if (loadFileIntoMemory(path, data) < 0) return -1;
    if (data.size() < kCCZHeaderSize) {
        systemLog("zandrel: inflateCCZFile: %s is shorter than its header", path.c_str());
        return -1;
    }
    // "CCZ!", the compression (0, zlib) and version (at most 2), big-endian,
    // then a reserved word and the length inflated.
    ByteReader header(data);
    const uint8_t* magic = header.bytes(4);
    const uint16_t compression = header.uint16BE();
    const uint16_t version = header.uint16BE();
    header.skip(4);
    const uint32_t announced = header.uint32BE();
    if (!header.ok() || std::memcmp(magic, "CCZ!", 4) != 0 || compression != 0 || version > 2) return -1;
    // The announced length is checked before anything is allocated, so a header cannot ask for
    // more than maximum bytes.
    if (announced > maximum) {
        systemLog("zandrel: inflateCCZFile: %s announces %u bytes, more than %zu", path.c_str(), announced, maximum);
        return -1;
    }
    // One byte of room past the announced length shows a stream that holds more.
    if (!tryResize(out, size_t{announced} + 1)) return failWithEmpty(out, -1);
    // With announced + 1 bytes on offer, a stream one byte longer gives a produced that differs
    // from announced, and a longer one gives Z_BUF_ERROR; both fail below, as does a shorter
    // stream.
    uLongf produced = out.size();
    int result = uncompress(out.data(), &produced, data.data() + kCCZHeaderSize, data.size() - kCCZHeaderSize);
    if (result != Z_OK && result != Z_BUF_ERROR) {
        systemLog("zandrel: inflateCCZFile: %s holds bad zlib data", path.c_str());
        return failWithEmpty(out, -1);
    }
    if (result == Z_BUF_ERROR || produced != announced) {
        systemLog("zandrel: inflateCCZFile: %s does not hold the %u bytes its header announces", path.c_str(),
                  announced);
        return failWithEmpty(out, -1);
    }
    out.resize(announced);
    return announced;
}
