// Linked into programs of the sanitized build only: the leak check must judge
// our code, not the graphics stack under Qt Quick.
//
// The OpenGL driver keeps a few small allocations until the process ends and
// unloads itself before the leak check runs, so the check could not even name
// it. Keeping libraries loaded lets it name the driver, and these lines pass
// over what the driver and fontconfig keep.
extern "C" int dlclose(void*) { return 0; }
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:_dri.so\nleak:libLLVM\nleak:libGLX_mesa.so\nleak:libglapi.so\n";
}
