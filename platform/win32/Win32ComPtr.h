#pragma once
// An owning pointer to a COM interface: Release is called once when it goes.
#include <objbase.h>

namespace sp {

template <typename Interface>
class Win32ComPtr {
public:
    Win32ComPtr() = default;
    ~Win32ComPtr() { Reset(); }
    Win32ComPtr(const Win32ComPtr&) = delete;
    Win32ComPtr& operator=(const Win32ComPtr&) = delete;

    Interface* Get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // The out-argument of a call that hands out an interface (CoCreateInstance, QueryInterface);
    // releases what was held before.
    void** PutVoid() {
        Reset();
        return reinterpret_cast<void**>(&pointer_);
    }
    void Reset() {
        if (pointer_) pointer_->Release();
        pointer_ = nullptr;
    }

private:
    Interface* pointer_ = nullptr;
};

}  // namespace sp
