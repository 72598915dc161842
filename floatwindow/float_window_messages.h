// The texts the floating window and its owner show when they are used out of order, and the
// one way they show them: a modal message box with no owner, caption "Error" and an OK button.
#pragma once

namespace vellumark {

inline constexpr const char* kCannotCreateWindow =
    "Can not do CreateWindow in FloatWindow(->base_window) Class";
inline constexpr const char* kRecordBeforeCreate =
    "FloatWindow(->base_window) error:  First, Created a Window. Second, draw it. Third, record "
    "it!";
inline constexpr const char* kDrawBeforeCreate =
    "FloatWindow(->base_window) Error: Created a Window before  drawing a HBITMAP";
inline constexpr const char* kSecondWindow =
    "MyFloatWindow Class has created a Window before.Cannot Create new Window, else you close "
    "the previous window";
inline constexpr const char* kCannotStartThread = "Can not do Create_Window in MyFloatWindow Class";

// Blocks the calling thread until the box is closed.
void ShowError(const char* text);

}  // namespace vellumark
