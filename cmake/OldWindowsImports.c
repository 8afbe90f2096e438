/* System functions that the MinGW-w64 posix-thread runtime (winpthread)
 * imports but the old systems the i686 programs are for lack:
 * GetTickCount64 (Windows Vista and later), AddVectoredExceptionHandler and
 * RemoveVectoredExceptionHandler (Windows XP and later).  Windows refuses to
 * start a program that imports a function its KERNEL32 lacks, so every i686
 * program links this file instead: it defines the import pointers the
 * runtime calls through, which the linker then takes in place of KERNEL32's
 * entries.  Each pointer resolves on its first call to the system's own
 * function where there is one, and to a stand-in otherwise.
 */
#include <windows.h>

/* The pointers must carry the decorated names of the import entries. */
#define IMPORT_POINTER(name) __asm__("__imp__" name)

/* As an untyped pointer: each caller casts it to the function's own type. */
static void* SystemFunction(const char* name) {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  return kernel ? (void*)GetProcAddress(kernel, name) : NULL;
}

/* ---- GetTickCount64: winpthread measures its timed waits with it. */

typedef ULONGLONG(WINAPI* TickCount64Function)(void);

/* Milliseconds from the performance counter, which every PC these systems
 * run on has; GetTickCount where it has none (it wraps after 49.7 days,
 * and only timeouts are measured with it). */
static ULONGLONG WINAPI TickCount64StandIn(void) {
  LARGE_INTEGER frequency, now;
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart >= 1000 && QueryPerformanceCounter(&now))
    return (ULONGLONG)(now.QuadPart / (frequency.QuadPart / 1000));
  return GetTickCount();
}

static ULONGLONG WINAPI TickCount64FirstCall(void);
TickCount64Function tickCount64Import IMPORT_POINTER("GetTickCount64@0") = TickCount64FirstCall;

static ULONGLONG WINAPI TickCount64FirstCall(void) {
  TickCount64Function system = (TickCount64Function)SystemFunction("GetTickCount64");
  tickCount64Import = system ? system : TickCount64StandIn;
  return tickCount64Import();
}

/* ---- Vectored exception handlers: winpthread installs one when a program
 * starts, only to name threads for a debugger.  Without them no handler is
 * installed, and winpthread then leaves thread names alone. */

typedef PVOID(WINAPI* AddHandlerFunction)(ULONG, PVECTORED_EXCEPTION_HANDLER);
typedef ULONG(WINAPI* RemoveHandlerFunction)(PVOID);

static PVOID WINAPI AddHandlerStandIn(ULONG first, PVECTORED_EXCEPTION_HANDLER handler) {
  (void)first;
  (void)handler;
  return NULL; /* as when the system cannot add one */
}

static ULONG WINAPI RemoveHandlerStandIn(PVOID handle) {
  (void)handle;
  return 0;
}

static PVOID WINAPI AddHandlerFirstCall(ULONG first, PVECTORED_EXCEPTION_HANDLER handler);
static ULONG WINAPI RemoveHandlerFirstCall(PVOID handle);
AddHandlerFunction addHandlerImport IMPORT_POINTER("AddVectoredExceptionHandler@8") = AddHandlerFirstCall;
RemoveHandlerFunction removeHandlerImport IMPORT_POINTER("RemoveVectoredExceptionHandler@4") = RemoveHandlerFirstCall;

static PVOID WINAPI AddHandlerFirstCall(ULONG first, PVECTORED_EXCEPTION_HANDLER handler) {
  AddHandlerFunction system = (AddHandlerFunction)SystemFunction("AddVectoredExceptionHandler");
  addHandlerImport = system ? system : AddHandlerStandIn;
  return addHandlerImport(first, handler);
}

static ULONG WINAPI RemoveHandlerFirstCall(PVOID handle) {
  RemoveHandlerFunction system = (RemoveHandlerFunction)SystemFunction("RemoveVectoredExceptionHandler");
  removeHandlerImport = system ? system : RemoveHandlerStandIn;
  return removeHandlerImport(handle);
}
