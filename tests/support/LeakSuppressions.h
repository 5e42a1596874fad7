#pragma once
// Included once by every test program's main. Under the address sanitizer: memory Qt keeps on purpose,
// or loses while an exception unwinds through its event dispatch (the exception-hook tests throw from
// event handlers), is not reported as a leak. Our own allocations are still checked wherever Qt's
// libraries are not on their stack.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6Core.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libQt6Widgets.so\n"
           "leak:libfontconfig.so\n";
}
#endif
