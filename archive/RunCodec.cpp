#include "archive/RunCodec.h"

#include <memory>

#include "archive/ArchiveFormat.h"
#include "archive/Codecs.h"

namespace sp {
namespace {

void PrepareState(TCompThreadSafety& state, const CodecPass& pass, uint8_t* inBuffer, uint8_t* outBuffer) {
    state.InStream = pass.source;
    state.OutStream = pass.destination;
    // Position and end coincide, so the input buffer starts out empty.
    state.InBuffer = state.InPos = state.InEnd = inBuffer;
    state.OutBuffer = state.OutPos = outBuffer;
    state.OutEnd = outBuffer + kCodecBufferSize;
    state.EndOfInput = false;
    state.InputRemaining = pass.sourceSize;
    state.ChunkSize = kCodecBufferSize;
    state.InputSum = state.OutputSum = 0;
    state.InputConsumed = 0;
    state.RleFirstByte = true;
    state.RleLastByte = 0;
    state.RleInRun = false;
    state.RleRunCount = 0;
    state.OutputBudget = pass.expand ? kUnlimitedBudget : pass.compressBudget.value_or(pass.sourceSize);
    // Compressing scrambles the output whenever there is a key; expanding unscrambles the input
    // only if keyedRead is set as well.
    state.XorOutput = !pass.expand && pass.key != 0;
    state.XorInput = pass.expand && pass.key != 0 && pass.keyedRead;
    // The key is split lowest byte first: 0x11223344 gives 44, 33, 22, 11.
    for (int i = 0; i < 4; ++i) state.KeyBytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(pass.key) >> (8 * i));
    state.KeyIndex = 0;
}

void RunExpand(TCompThreadSafety& state, uint8_t method, int32_t count) {
    switch (method) {
        case kMethodNon: StoredCopy(state); break;
        case kMethodRle: RleExpand(state); break;
        case kMethodLzh: LzhExpand(state, count); break;
        case kMethodLh5: Lh5Expand(state, count); break;
        // Any other method runs no codec, so both sums stay at 0.
        default: break;
    }
}

// The buffers belong to one pass; the state's pointers into them are cleared when the pass ends.
struct PassBuffers {
    // The destructor also runs when a codec throws, so the state never keeps pointers to freed
    // buffers.
    explicit PassBuffers(TCompThreadSafety& s) : state(s) {}
    ~PassBuffers() {
        state.InBuffer = state.InPos = state.InEnd = nullptr;
        state.OutBuffer = state.OutPos = state.OutEnd = nullptr;
    }
    TCompThreadSafety& state;
    std::unique_ptr<uint8_t[]> in = std::make_unique<uint8_t[]>(kCodecBufferSize);
    std::unique_ptr<uint8_t[]> out = std::make_unique<uint8_t[]>(kCodecBufferSize);
};

}  // namespace

int32_t RunCodecPassWith(TCompThreadSafety& state, const CodecPass& pass, uint32_t& checksum, EncoderDispatch encode) {
    state.ProgressHandler = pass.progress;
    if (state.ProgressHandler) {
        int32_t percentage = 0;
        state.ProgressHandler(percentage);
        if (percentage == -1) return 0;
    }
    {
        PassBuffers buffers(state);
        PrepareState(state, pass, buffers.in.get(), buffers.out.get());
        if (!encode) {
            state.OutputCount = 1;
            RunExpand(state, pass.method, pass.expandedSize);
            checksum = state.OutputSum;
        } else {
            state.OutputCount = 0;
            encode(state, pass.method);
            checksum = state.InputSum;
        }
        state.FlushOutput();
    }
    if (state.ProgressHandler) {
        int32_t percentage = 100;
        state.ProgressHandler(percentage);
    }
    return state.OutputCount;
}

int32_t RunExpandPass(TCompThreadSafety& state, CodecPass pass, uint32_t& checksum) {
    pass.expand = true;
    return RunCodecPassWith(state, pass, checksum, nullptr);
}

}  // namespace sp
