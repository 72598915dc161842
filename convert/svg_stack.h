// Work run on a thread with a stack of a known size, whatever thread asks for it: librsvg draws
// by recursion, and how deep it may go is bounded in levels, not in the caller's stack bytes.
#pragma once

#include <cstddef>
#include <functional>

namespace vellumark {

// Runs `work` on a new thread whose stack holds `stack_bytes`, and waits for it. An exception
// that `work` throws is thrown again here. Throws SvgError when no thread can be started.
void RunWithStack(std::size_t stack_bytes, const std::function<void()>& work);

}  // namespace vellumark
