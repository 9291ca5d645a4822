#pragma once
// A one-line progress bar on stderr, drawn only when stderr is a terminal and the work is big enough to
// wait for; otherwise every call does nothing.
#include <cstdint>
#include <string>

namespace sp {

class ProgressBar {
public:
    static constexpr int64_t kWorthShowing = 4 << 20;  // bytes

    ProgressBar(int64_t totalBytes, const char* verb);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Starts the next item of `bytes` bytes.
    void BeginItem(const std::string& name, int64_t bytes);
    // The component's progress of the current item, in percent.
    void ItemPercent(int32_t percent);
    // The current item is done.
    void EndItem();

private:
    void Draw();

    bool enabled_;
    const char* verb_;
    int64_t total_;
    int64_t done_ = 0;
    int64_t itemBytes_ = 0;
    int32_t itemPercent_ = 0;
    int lastDrawn_ = -1;
    std::string name_;
};

}  // namespace sp
