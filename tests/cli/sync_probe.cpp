// Preloaded into the tool by output_sync.sh (LD_PRELOAD): stands in for the C library's fsync,
// fdatasync and rename, writes one line per call to the file SP_SYNC_PROBE_LOG ("fsync NAME",
// "rename FROM TO", file names without their folders) and, when SP_SYNC_PROBE_FAIL is set, fails every
// sync as a disk that cannot take the data would (EIO).
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string NameOfDescriptor(int fd) {
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n < 0 ? "?" : BaseName(std::string(target, static_cast<size_t>(n)));
}

void Record(const std::string& line) {
    const char* log = std::getenv("SP_SYNC_PROBE_LOG");
    if (log == nullptr) return;
    const int saved = errno;
    const int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const std::string text = line + "\n";
        [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
        ::close(fd);
    }
    errno = saved;
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

int Sync(const char* name, int fd) {
    Record(std::string(name) + " " + NameOfDescriptor(fd));
    if (std::getenv("SP_SYNC_PROBE_FAIL") != nullptr) {
        errno = EIO;
        return -1;
    }
    return Next<int (*)(int)>(name)(fd);
}

}  // namespace

extern "C" {

int fsync(int fd) { return Sync("fsync", fd); }

int fdatasync(int fd) { return Sync("fdatasync", fd); }

int rename(const char* from, const char* to) {
    Record("rename " + BaseName(from) + " " + BaseName(to));
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

}  // extern "C"
