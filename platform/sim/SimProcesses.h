#pragma once
// Starting programs, for tests: every command line is recorded; nothing runs.
#include <string>
#include <vector>

#include "platform/Processes.h"

namespace sp::sim {

class SimProcesses : public Processes {
public:
    bool StartProcess(const std::string& commandLine) override {
        started_.push_back(commandLine);
        return succeed_;
    }
    const std::vector<std::string>& Started() const { return started_; }
    void SetStartsSucceed(bool succeed) { succeed_ = succeed; }

private:
    std::vector<std::string> started_;
    bool succeed_ = true;
};

}  // namespace sp::sim
