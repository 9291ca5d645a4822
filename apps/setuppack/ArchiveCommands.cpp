/*
 * Declares the four subcommands and connects each to the function that carries it out. The parser
 * writes the values it reads straight into an options struct, and the subcommand's callback then
 * passes that struct on. Registration only sets this up, so it has to be done before the command
 * line is parsed. Code page numbers are checked during parsing, so a bad one is refused before a
 * callback runs.
 */
#include "apps/setuppack/ArchiveCommands.h"

#include <exception>
#include <memory>
#include <string>

#include "apps/setuppack/ArchiveVerbs.h"

namespace sp {
namespace {

// --code-page: a number of a code page that the tool has a table for.
CLI::Option* AddCodePage(CLI::App& command, int& codePage, const std::string& what) {
    // The parser takes an empty string as acceptance and any other text as the error to show.
    const CLI::Validator supported(
        [](std::string& text) -> std::string {
            try {
                size_t used = 0;
                const int number = std::stoi(text, &used);
                // stoi stops at the first character that is no digit: "1252x" gives 1252 with used
                // at 4 of 5, and is refused here.
                if (used != text.size()) return "not a code page number: " + text;
                // Built only for its exception, which a number without a table raises; the object
                // itself is dropped.
                static_cast<void>(CodePage(number));
                return {};
            } catch (const EUnsupportedCodePage& error) {
                return error.Message();
            } catch (const std::exception&) {
                // stoi throws for text without a number ("abc") and for one too large for an int.
                return "not a code page number: " + text;
            }
        },
        "874|1250..1258");
    return command.add_option("--code-page", codePage, what)->check(supported);
}

}  // namespace

void RegisterArchiveCommands(CLI::App& app) {
    auto create = std::make_shared<CreateOptions>();
    CLI::App* createCommand = app.add_subcommand("create", "Create an archive from files and directories");
    createCommand->add_option("-m,--method", create->method, "non, rle, lzh (default) or lh5");
    createCommand->add_option("--key", create->key, "Lock every entry with this key (a 32-bit integer)");
    createCommand->add_flag("-v,--verbose", create->verbose, "Print each entry with its method and sizes");
    AddCodePage(*createCommand, create->codePage, "Code page of the entry names, converted from UTF-8 (default 1252)");
    // The range covers only a number that is given. It is not cut to the core count's limit of 16,
    // but no more workers start than there are files for them: -j 40 with 12 such files gives 12.
    createCommand->add_option("-j,--jobs", create->threads, "Compress this many files at once (default: one per core)")
        ->check(CLI::Range(1u, 64u));
    createCommand->add_option("ARCHIVE", create->archive, "Archive to write")->required();
    // Positionals fill in the order they are declared, so the first is the archive and the rest,
    // without an upper limit, are inputs.
    createCommand->add_option("FILES", create->inputs, "Files and directories to add, in this order")
        ->required()
        ->expected(1, -1);
    // The captured pointer is a copy that keeps the options alive after this function has
    // returned.
    createCommand->callback([create] { RunCreate(*create); });

    const std::string readCodePage = "Code page the entry names are in (default 1252; on Windows the system's)";
    auto list = std::make_shared<ListOptions>();
    CLI::App* listCommand = app.add_subcommand("list", "List the entries of an archive or of a setup program");
    AddCodePage(*listCommand, list->codePage, readCodePage);
    listCommand->add_option("ARCHIVE", list->archive, "Archive, or setup.exe holding one")->required();
    listCommand->callback([list] { RunList(*list, stdout); });

    auto test = std::make_shared<TestOptions>();
    CLI::App* testCommand = app.add_subcommand("test", "Expand every entry in memory and check its checksum");
    testCommand->add_option("--key", test->key, "Key for locked entries");
    AddCodePage(*testCommand, test->codePage, readCodePage);
    testCommand->add_option("ARCHIVE", test->archive, "Archive, or setup.exe holding one")->required();
    testCommand->callback([test] { RunTest(*test, stdout); });

    auto extract = std::make_shared<ExtractOptions>();
    CLI::App* extractCommand = app.add_subcommand("extract", "Expand the entries of an archive into a directory");
    extractCommand->add_option("-C,--directory", extract->directory, "Target directory (default: the current one)");
    // Key 0 counts as none: a locked entry then stops the extraction before a file is written.
    extractCommand->add_option("--key", extract->key, "Key for locked entries");
    AddCodePage(*extractCommand, extract->codePage, readCodePage);
    // Names that climb out of the target are refused even with this flag.
    extractCommand->add_flag("--allow-rooted", extract->allowRooted,
                             "Write entries whose names begin with a backslash at that path, outside the target");
    extractCommand->add_flag("-v,--verbose", extract->verbose, "Print each file written");
    extractCommand->add_option("ARCHIVE", extract->archive, "Archive, or setup.exe holding one")->required();
    extractCommand->callback([extract] { RunExtract(*extract); });
}

}  // namespace sp
