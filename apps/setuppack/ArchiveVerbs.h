#pragma once
// The archive verbs, callable without a command line (the tests drive them directly).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/setuppack/CodePages.h"

namespace sp {

struct CreateOptions {
    std::string archive;
    std::vector<std::string> inputs;  // files and directories, in order
    std::string method = "lzh";
    int32_t key = 0;
    bool verbose = false;
    unsigned threads = 0;  // entries compressed at once; 0: one per processor core
    int codePage = kDefaultCodePage;  // of the entry names, converted from UTF-8
};

// The code page that list, test and extract read entry names in (an archive does not record it): on
// Linux 1252 unless given; on Windows, unless given, the names are the system's own bytes, as the setup
// takes them.
inline constexpr int kCodePageOfSystem = 0;

struct ListOptions {
    std::string archive;
    int codePage = kCodePageOfSystem;
};

struct ExtractOptions {
    std::string archive;
    std::string directory = ".";
    int32_t key = 0;
    bool allowRooted = false;  // write entries whose names begin with a backslash at that path
    bool verbose = false;
    int codePage = kCodePageOfSystem;
};

struct TestOptions {
    std::string archive;
    int32_t key = 0;
    int codePage = kCodePageOfSystem;
};

// Each raises Exception (or CommandError with a particular exit status) on failure.
void RunCreate(const CreateOptions& options);
void RunList(const ListOptions& options, std::FILE* out);
void RunTest(const TestOptions& options, std::FILE* out);
void RunExtract(const ExtractOptions& options);

}  // namespace sp
