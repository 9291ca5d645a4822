#include "apps/setuppack/CommandIo.h"

#include <cstdio>
#include <vector>

#include "base/Exception.h"
#include "base/StdioFileStream.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace sp {
namespace {

bool IsStandardStream(const std::string& path) { return path.empty() || path == "-"; }

std::unique_ptr<Stream> SlurpStdin() {
#ifdef _WIN32
    // Text mode would turn CR LF into LF and take byte 0x1A as the end, damaging binary input.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    auto memory = std::make_unique<MemoryStream>();
    std::vector<uint8_t> chunk(65536);
    for (;;) {
        const size_t n = std::fread(chunk.data(), 1, chunk.size(), stdin);
        // Zero comes at the end and on an error alike; ferror after the loop tells them apart.
        if (n == 0) break;
        memory->Bytes().insert(memory->Bytes().end(), chunk.begin(), chunk.begin() + static_cast<long>(n));
    }
    if (std::ferror(stdin)) throw Exception("cannot read standard input");
    return memory;
}

}  // namespace

CommandInput::CommandInput(const std::string& path) {
    if (IsStandardStream(path))
        stream_ = SlurpStdin();
    else
        stream_ = std::make_unique<StdioFileStream>(path, StdioFileStream::Mode::Read);
    const int64_t size = stream_->Size();
    // 0x7FFFFFFF is 2147483647, the largest int32_t, so the cast below loses nothing.
    if (size > 0x7FFFFFFF)
        throw Exception("input \"" + (IsStandardStream(path) ? std::string("stdin") : path) +
                        "\" is larger than 2 GiB, which the archive format cannot hold");
    size_ = static_cast<int32_t>(size);
}

CommandOutput::CommandOutput(const std::string& path) {
    if (!IsStandardStream(path)) {
        file_ = std::make_unique<AtomicOutputFile>(path);
        return;
    }
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    stdout_ = std::make_unique<StdioFileStream>(StdioFileStream::Borrow(stdout, "standard output"));
}

Stream& CommandOutput::Out() { return file_ ? file_->Out() : *stdout_; }

void CommandOutput::Commit() {
    if (file_)
        file_->Commit();
    else
        static_cast<StdioFileStream&>(*stdout_).Close();
}

}  // namespace sp
