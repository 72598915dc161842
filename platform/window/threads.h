// Threads, waits, critical sections, sleeping and the clock, under the platform's names.
//
// A thread made with CreateThread gets a message queue when it first needs one; when it ends,
// its windows are destroyed before a wait for it returns.
#pragma once

#include <mutex>
#include <new>

#include "platform/types.h"

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD STILL_ACTIVE = 259;

// Only flags 0 is supported (the thread starts at once); `attributes` and `stack_size` are
// accepted and ignored. Returns a handle to wait on and to close with CloseHandle.
HANDLE CreateThread(void* attributes, std::size_t stack_size, LPTHREAD_START_ROUTINE start,
                    LPVOID param, DWORD flags, DWORD* thread_id);
// Waits for a thread made by CreateThread to end: WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED.
DWORD WaitForSingleObject(HANDLE handle, DWORD timeout_ms);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exit_code);
// Releases the handle; the thread itself runs on.
BOOL CloseHandle(HANDLE handle);

DWORD GetCurrentThreadId();
void Sleep(DWORD ms);
// Milliseconds since an arbitrary start, wrapping like the platform's 32-bit tick count.
DWORD GetTickCount();

// A recursive lock, as the platform's critical sections are. The mutex lives inside the
// record, so a section that is never deleted holds no memory.
struct CRITICAL_SECTION {
  alignas(std::recursive_mutex) unsigned char storage[sizeof(std::recursive_mutex)];
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

inline void InitializeCriticalSection(LPCRITICAL_SECTION cs) { new (cs->storage) std::recursive_mutex(); }
inline void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  std::launder(reinterpret_cast<std::recursive_mutex*>(cs->storage))->~recursive_mutex();
}
inline void EnterCriticalSection(LPCRITICAL_SECTION cs) {
  std::launder(reinterpret_cast<std::recursive_mutex*>(cs->storage))->lock();
}
inline BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  return std::launder(reinterpret_cast<std::recursive_mutex*>(cs->storage))->try_lock() ? TRUE : FALSE;
}
inline void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  std::launder(reinterpret_cast<std::recursive_mutex*>(cs->storage))->unlock();
}
