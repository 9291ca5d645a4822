/*
 * Adds the finished bytes to the current item's share and redraws one terminal line when the whole
 * percentage changes. Each item goes through BeginItem, ItemPercent and EndItem; EndItem is what
 * moves its bytes into the finished sum.
 */
#include "apps/setuppack/ProgressBar.h"

#include <algorithm>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define SP_ISATTY(fd) _isatty(fd)
#define SP_FILENO(f) _fileno(f)
#else
#include <unistd.h>
#define SP_ISATTY(fd) ::isatty(fd)
#define SP_FILENO(f) ::fileno(f)
#endif

namespace sp {

ProgressBar::ProgressBar(int64_t totalBytes, const char* verb)
    : enabled_(totalBytes >= kWorthShowing && SP_ISATTY(SP_FILENO(stderr))), verb_(verb), total_(std::max<int64_t>(totalBytes, 1)) {}

ProgressBar::~ProgressBar() {
    if (enabled_ && lastDrawn_ >= 0) std::fprintf(stderr, "\r\033[K");
}

void ProgressBar::BeginItem(const std::string& name, int64_t bytes) {
    name_ = name;
    itemBytes_ = bytes;
    itemPercent_ = 0;
    Draw();
}

void ProgressBar::ItemPercent(int32_t percent) {
    itemPercent_ = std::clamp(percent, 0, 100);
    Draw();
}

void ProgressBar::EndItem() {
    done_ += itemBytes_;
    itemBytes_ = 0;
    itemPercent_ = 0;
    Draw();
}

void ProgressBar::Draw() {
    if (!enabled_) return;
    const int64_t done = done_ + itemBytes_ * itemPercent_ / 100;
    // With 200 bytes in total, 50 done and a 100-byte item at 50 percent, done is 100 and percent
    // 50, which fills 15 of 30 places. The constructor keeps total_ at 1 or more, so this never
    // divides by zero.
    const int percent = static_cast<int>(std::min<int64_t>(100, done * 100 / total_));
    if (percent == lastDrawn_) return;
    lastDrawn_ = percent;
    constexpr int kWidth = 30;
    const int filled = percent * kWidth / 100;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), ' ');
    std::string name = name_.size() > 40 ? "..." + name_.substr(name_.size() - 37) : name_;
    std::fprintf(stderr, "\r\033[K%s [%s] %3d%% %s", verb_, bar.c_str(), percent, name.c_str());
    std::fflush(stderr);
}

}  // namespace sp
