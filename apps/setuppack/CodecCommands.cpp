/*
 * Runs a single codec over a whole input and writes the bare result, with no archive around it.
 * Both verbs turn the method name into its id, open input and output, describe the work in a
 * CodecPass and hand it to RunCodecPass with a fresh state. The output is committed only after the
 * pass returns, so a failed pass puts nothing under the name of an output file.
 */
#include "apps/setuppack/CodecCommands.h"

#include <cstdio>
#include <memory>

#include "apps/setuppack/CommandError.h"
#include "apps/setuppack/CommandIo.h"
#include "apps/setuppack/MethodNames.h"
#include "archive/ArchiveErrors.h"
#include "archive/RunCodec.h"

namespace sp {
namespace {

struct CodecOptions {
    std::string method;
    std::string input;
    std::string output;
    int32_t expandedSize = 0;
    bool verbose = false;
    bool budget = false;
};

// Goes to stderr because stdout may be carrying the coded bytes.
void Report(const CodecOptions& options, const char* verb, int32_t inputSize, int32_t outputSize,
            uint32_t checksum) {
    if (!options.verbose) return;
    std::fprintf(stderr, "%s %s: %d bytes in, %d bytes out, checksum 0x%08X\n", verb, options.method.c_str(),
                 inputSize, outputSize, checksum);
}

void RunEncode(const CodecOptions& options) {
    // Resolved first, so that a wrong name fails before stdin is read or a temporary file is made.
    const uint8_t method = MethodFromName(options.method);
    CommandInput input(options.input);
    CommandOutput output(options.output);
    CodecPass pass;
    pass.source = &input.In();
    pass.destination = &output.Out();
    pass.sourceSize = input.Size();
    pass.method = method;
    pass.expand = false;
    // Without --budget the stream may come out larger than its input; with it the pass keeps
    // CodecPass's own default, and giving up ends in kExitUnableToCompress below.
    if (!options.budget) pass.compressBudget = kUnlimitedBudget;
    TCompThreadSafety state;
    uint32_t checksum = 0;
    try {
        RunCodecPass(state, pass, checksum);
    } catch (const EUnableToCompress& e) {
        throw CommandError(e.Message(), kExitUnableToCompress);
    }
    output.Commit();
    Report(options, "encode", input.Size(), state.OutputCount, checksum);
}

void RunDecode(const CodecOptions& options) {
    const uint8_t method = MethodFromName(options.method);
    CommandInput input(options.input);
    CommandOutput output(options.output);
    CodecPass pass;
    pass.source = &input.In();
    pass.destination = &output.Out();
    pass.sourceSize = input.Size();
    pass.expandedSize = options.expandedSize;
    pass.method = method;
    TCompThreadSafety state;
    uint32_t checksum = 0;
    RunCodecPass(state, pass, checksum);
    output.Commit();
    // One is taken off the count here, unlike in encode: a state count of 101 is reported as 100
    // bytes out.
    Report(options, "decode", input.Size(), state.OutputCount - 1, checksum);
}

}  // namespace

void RegisterCodecCommands(CLI::App& app) {
    // Shared by both verbs and held by their callbacks, since parsing happens after this function
    // has returned.
    auto options = std::make_shared<CodecOptions>();

    CLI::App* encode = app.add_subcommand("encode", "Write the raw coded stream of a file");
    encode->add_option("-m,--method", options->method, "non, rle, lzh or lh5")->required();
    encode->add_flag("--budget", options->budget,
                     "Give up, as archive creation does, once the output would not be smaller than the input");
    encode->add_flag("-v,--verbose", options->verbose, "Print sizes and checksum to stderr");
    encode->add_option("IN", options->input, "Input file (default: stdin)");
    encode->add_option("OUT", options->output, "Output file (default: stdout)");
    encode->callback([options] { RunEncode(*options); });

    CLI::App* decode = app.add_subcommand("decode", "Expand a raw coded stream");
    decode->add_option("-m,--method", options->method, "non, rle, lzh or lh5")->required();
    decode->add_option("-s,--size", options->expandedSize, "Expanded size in bytes (needed by lzh and lh5)")
        ->check(CLI::NonNegativeNumber);
    decode->add_flag("-v,--verbose", options->verbose, "Print sizes and checksum to stderr");
    decode->add_option("IN", options->input, "Input file (default: stdin)");
    decode->add_option("OUT", options->output, "Output file (default: stdout)");
    decode->callback([options] { RunDecode(*options); });
}

}  // namespace sp
