/*
 * Runs a callable to its end on a new pthread while the caller waits, and carries an exception
 * from it back to the caller.
 */
#include "convert/svg_stack.h"

#include <pthread.h>

#include <exception>

#include "convert/svg_drawing.h"

namespace vellumark {

namespace {

struct StackWork {
  const std::function<void()>* work;
  std::exception_ptr failure;
};

void* RunStackWork(void* data) {
  auto* stack_work = static_cast<StackWork*>(data);
  try {
    (*stack_work->work)();
  } catch (...) {
    // An exception leaving a thread's start function would end the process, so it is held here
    // until the join.
    stack_work->failure = std::current_exception();
  }
  return nullptr;
}

}  // namespace

void RunWithStack(std::size_t stack_bytes, const std::function<void()>& work) {
  StackWork stack_work{&work, nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread;
  const int started = pthread_create(&thread, &attributes, RunStackWork, &stack_work);
  pthread_attr_destroy(&attributes);
  if (started != 0) throw SvgError("the drawing cannot be started: no thread is available");
  // The thread uses `stack_work` in this frame, so returning before the join would leave it a
  // dangling pointer.
  pthread_join(thread, nullptr);
  if (stack_work.failure) std::rethrow_exception(stack_work.failure);
}

}  // namespace vellumark
