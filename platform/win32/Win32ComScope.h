#pragma once
// COM for the whole process: started when the scope is made, at the beginning of the program, and
// ended when it goes, at the program's end. Neither status is looked at: a second start on the same
// thread answers "already started" and is balanced by its end all the same.
namespace sp {

class Win32ComScope {
public:
    Win32ComScope();
    ~Win32ComScope();
    Win32ComScope(const Win32ComScope&) = delete;
    Win32ComScope& operator=(const Win32ComScope&) = delete;
};

}  // namespace sp
