#pragma once
// The install log: the text file "install.log" in the destination that records what a run did, one tagged
// line at a time (format/InstallLogTags.h), for the uninstaller. Every line ends with CR LF and is on disk as soon as it has been
// written, so that a run that ends early leaves a log of everything it did up to then. Other programs may
// read the file while it is open.
#include <memory>
#include <string>

#include "format/InstallLogTags.h"
#include "platform/FileSystem.h"

namespace sp {

class InstallLog {
public:
    // Creates the file anew (an existing one is replaced). Raises EInOutError when it cannot be created.
    InstallLog(FileSystem& fileSystem, const std::string& path);
    ~InstallLog();
    InstallLog(const InstallLog&) = delete;
    InstallLog& operator=(const InstallLog&) = delete;

    // Writes tag and value and CR LF, and hands the line to the file system at once, so that a setup that
    // is killed loses none. Raises EInOutError when that fails.
    void WriteLine(const std::string& tag, const std::string& value);
    // Pushes the whole log on to the disk and closes it (one disk sync for the run, not one per line).
    // Raises EInOutError when the sync fails; the log is closed either way.
    void Close();

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::unique_ptr<FileStream> file_;
};

}  // namespace sp
