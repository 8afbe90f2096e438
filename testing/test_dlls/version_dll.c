/* A DLL with nothing in it but one function, so that it is a real module;
   its version resource, if any, comes from the build (VersionDll.cmake). */
__declspec(dllexport) int TestDllMarker(void) { return 1; }
