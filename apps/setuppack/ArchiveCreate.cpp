// setuppack create: writes an archive of files and directories.
#include <cstdio>

#include "apps/setuppack/ArchiveFiles.h"
#include "apps/setuppack/ArchiveVerbs.h"
#include "apps/setuppack/AtomicOutputFile.h"
#include "apps/setuppack/MethodNames.h"
#include "apps/setuppack/ProgressBar.h"
#include "archive/ArchiveWriter.h"

namespace sp {
void RunCreate(const CreateOptions& options) {
    const uint8_t method = MethodFromName(options.method);
    int64_t total = 0;
    const CodePage codePage(options.codePage);
    // Sizing comes before the output is opened: a file over the 2 GiB limit ends the command here,
    // and the progress bar needs the total.
    const auto inputs = SizeArchiveFiles(GatherInputFiles(options.inputs, options.archive, codePage), total);

    ProgressBar bar(total, "create");
    AtomicOutputFile output(options.archive);
    ArchiveWriter writer(output.Out(), std::string(kMethodIds[method]), options.key);
    AddArchiveFiles(writer, inputs, options.threads, bar, [&options](const EntryHeader& written, const std::string& name) {
        if (options.verbose) PrintEntry(stderr, written, name);
    });
    writer.Finish();
    // Reached only when every entry and Finish have succeeded; an exception from either leaves the
    // function without committing.
    output.Commit();
}

}  // namespace sp
