// Leak reports that are not ours: system libraries that keep their start-up allocations for the life
// of the process (D-Bus, X11, fontconfig, the sound and video drivers). Linked into every sanitized
// test binary so that a plain ctest or a direct run reads like ./test.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libSDL2-2.0.so\n"
           "leak:libfontconfig.so\n"
           "leak:libasound.so\n"
           "leak:libpulse.so\n";
}
