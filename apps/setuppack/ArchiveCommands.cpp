/*
 * Declares the command line of the archive verbs and ties each verb to the function that carries
 * it out. For each one a holder for its arguments is allocated, CLI11 is told which fields to fill
 * from which options, and a callback passes the filled holder on. Nothing touches an archive
 * during registration: the fields are filled and the callback runs only when the application later
 * parses its arguments.
 */
#include "apps/setuppack/ArchiveCommands.h"

#include <memory>

#include "apps/setuppack/ArchiveVerbs.h"

namespace sp {

void RegisterArchiveCommands(CLI::App& app) {
    // Parsing happens after this function has returned, while the options still refer to these
    // fields. The callback therefore captures the shared pointer by value, which keeps them alive;
    // a local structure captured by reference would be gone by then.
    auto create = std::make_shared<CreateOptions>();
    CLI::App* createCommand = app.add_subcommand("create", "Create an archive from files and directories");
    createCommand->add_option("-m,--method", create->method, "non, rle, lzh (default) or lh5");
    createCommand->add_option("--key", create->key, "Lock every entry with this key (a 32-bit integer)");
    createCommand->add_flag("-v,--verbose", create->verbose, "Print each entry with its method and sizes");
    // The range applies to a number that is typed, not to the default. The field's initial 0 thus
    // still means one per core, while `-j 0` is refused.
    createCommand->add_option("-j,--jobs", create->threads, "Compress this many files at once (default: one per core)")
        ->check(CLI::Range(1u, 64u));
    createCommand->add_option("ARCHIVE", create->archive, "Archive to write")->required();
    // Positionals are filled in the order they are declared, so `create a x y` writes archive a
    // from x and y. The -1 sets no upper limit on their number.
    createCommand->add_option("FILES", create->inputs, "Files and directories to add, in this order")
        ->required()
        ->expected(1, -1);
    createCommand->callback([create] { RunCreate(*create); });

    auto listArchive = std::make_shared<std::string>();
    CLI::App* listCommand = app.add_subcommand("list", "List the entries of an archive or of a setup program");
    listCommand->add_option("ARCHIVE", *listArchive, "Archive, or setup.exe holding one")->required();
    listCommand->callback([listArchive] { RunList(*listArchive, stdout); });

    auto test = std::make_shared<TestOptions>();
    CLI::App* testCommand = app.add_subcommand("test", "Expand every entry in memory and check its checksum");
    testCommand->add_option("--key", test->key, "Key for locked entries");
    testCommand->add_option("ARCHIVE", test->archive, "Archive, or setup.exe holding one")->required();
    testCommand->callback([test] { RunTest(*test, stdout); });

    auto extract = std::make_shared<ExtractOptions>();
    CLI::App* extractCommand = app.add_subcommand("extract", "Expand the entries of an archive into a directory");
    extractCommand->add_option("-C,--directory", extract->directory, "Target directory (default: the current one)");
    extractCommand->add_option("--key", extract->key, "Key for locked entries");
    extractCommand->add_flag("--allow-rooted", extract->allowRooted,
                             "Write entries whose names begin with a backslash at that path, outside the target");
    extractCommand->add_flag("-v,--verbose", extract->verbose, "Print each file written");
    extractCommand->add_option("ARCHIVE", extract->archive, "Archive, or setup.exe holding one")->required();
    extractCommand->callback([extract] { RunExtract(*extract); });
}

}  // namespace sp
