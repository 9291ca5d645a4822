#pragma once
// The archive verbs, callable without a command line (the tests drive them directly).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sp {

struct CreateOptions {
    std::string archive;
    std::vector<std::string> inputs;  // files and directories, in order
    std::string method = "lzh";
    int32_t key = 0;
    bool verbose = false;
    unsigned threads = 0;  // entries compressed at once; 0: one per processor core
};

struct ExtractOptions {
    std::string archive;
    std::string directory = ".";
    int32_t key = 0;
    bool allowRooted = false;  // write entries whose names begin with a backslash at that path
    bool verbose = false;
};

struct TestOptions {
    std::string archive;
    int32_t key = 0;
};

// Each raises Exception (or CommandError with a particular exit status) on failure.
void RunCreate(const CreateOptions& options);
void RunList(const std::string& archive, std::FILE* out);
void RunTest(const TestOptions& options, std::FILE* out);
void RunExtract(const ExtractOptions& options);

}  // namespace sp
