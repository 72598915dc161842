// CString: the framework's text string, UTF-8 (the layer's ANSI code page), always terminated,
// usable wherever a LPCSTR is expected.
#pragma once

#include <string>

#include "platform/types.h"

// A growable text string with the few operations the framework's users need.
class CString {
 public:
  CString() = default;
  CString(LPCSTR text) : text_(text ? text : "") {}  // NOLINT: converts like the platform's
  CString(LPCSTR text, int length) : text_(text ? std::string(text, static_cast<std::size_t>(length)) : "") {}
  CString(std::string text) : text_(std::move(text)) {}  // NOLINT

  operator LPCSTR() const { return text_.c_str(); }  // NOLINT
  LPCSTR GetString() const { return text_.c_str(); }
  const std::string& str() const { return text_; }

  // Length in bytes.
  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  char GetAt(int index) const { return text_.at(static_cast<std::size_t>(index)); }

  CString& operator=(LPCSTR text) {
    text_ = text ? text : "";
    return *this;
  }
  CString& operator+=(const CString& more) {
    text_ += more.text_;
    return *this;
  }
  CString& operator+=(LPCSTR more) {
    if (more) text_ += more;
    return *this;
  }
  CString& operator+=(char c) {
    text_ += c;
    return *this;
  }

  // A buffer of at least `min_length` bytes (plus the terminator) for a call that writes text;
  // ReleaseBuffer then takes the length up to the first NUL, or `new_length` when given.
  LPSTR GetBuffer(int min_length);
  void ReleaseBuffer(int new_length = -1);

  friend CString operator+(const CString& a, const CString& b) { return CString(a.text_ + b.text_); }
  friend CString operator+(const CString& a, LPCSTR b) { return CString(a.text_ + (b ? b : "")); }
  friend CString operator+(LPCSTR a, const CString& b) { return CString((a ? a : "") + b.text_); }
  friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
  friend bool operator==(const CString& a, LPCSTR b) { return a.text_ == (b ? b : ""); }

 private:
  std::string text_;
};
