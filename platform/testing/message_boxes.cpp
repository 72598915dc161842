// Scripted answers for message boxes and the record of every box shown. MessageBoxA asks
// AnswerMessageBox before it shows anything.
#include <deque>
#include <mutex>

#include "platform/testing/testing.h"

namespace platform::testing {
namespace {

struct MessageBoxScript {
  std::mutex mutex;
  std::deque<int> answers;
  std::optional<int> standing;
  std::vector<MessageBoxRecord> records;
};

MessageBoxScript& Script() {
  static MessageBoxScript* script = new MessageBoxScript;
  return *script;
}

}  // namespace

void ScriptMessageBoxAnswer(int answer) {
  std::lock_guard lock(Script().mutex);
  Script().answers.push_back(answer);
}

void SetStandingMessageBoxAnswer(std::optional<int> answer) {
  std::lock_guard lock(Script().mutex);
  Script().standing = answer;
}

std::vector<MessageBoxRecord> RecordedMessageBoxes() {
  std::lock_guard lock(Script().mutex);
  return Script().records;
}

void ClearMessageBoxes() {
  std::lock_guard lock(Script().mutex);
  Script().answers.clear();
  Script().standing.reset();
  Script().records.clear();
}

std::optional<int> AnswerMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  MessageBoxScript& script = Script();
  std::lock_guard lock(script.mutex);
  MessageBoxRecord record;
  record.owner = owner;
  record.text = text ? text : "";
  record.caption = caption ? caption : "";
  record.type = type;
  if (!script.answers.empty()) {
    record.answer = script.answers.front();
    script.answers.pop_front();
  } else {
    record.answer = script.standing;
  }
  script.records.push_back(record);
  return record.answer;
}

}  // namespace platform::testing
