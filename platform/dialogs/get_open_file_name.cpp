// GetOpenFileNameA: runs the open-file dialog modally and hands the chosen path back in the
// caller's record, with the current folder moved to it unless OFN_NOCHANGEDIR says otherwise,
// and the file added to the desktop's recently used list.
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include "platform/dialogs/dialog_state.h"
#include "platform/dialogs/file_name_offsets.h"
#include "platform/dialogs/open_dialog.h"
#include "platform/dialogs/recent_choice.h"
#include "platform/dialogs/typed_path.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"

namespace platform::dialogs {
namespace {

thread_local DWORD t_last_error = 0;

// Writes the chosen path and its offsets into the record; false when the buffer is too small.
bool StoreResult(OPENFILENAMEA& ofn, const std::string& path) {
  if (path.size() + 1 > ofn.nMaxFile) {
    t_last_error = FNERR_BUFFERTOOSMALL;
    // The size needed goes into the first two bytes, as the platform documents.
    if (ofn.nMaxFile >= 2) {
      const auto needed = static_cast<WORD>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
      std::memcpy(ofn.lpstrFile, &needed, sizeof(needed));
    }
    return false;
  }
  std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
  const FileNameOffsets offsets = OffsetsInPath(path);
  ofn.nFileOffset = static_cast<WORD>(std::min<std::size_t>(offsets.name, 0xFFFF));
  ofn.nFileExtension = static_cast<WORD>(std::min<std::size_t>(offsets.extension, 0xFFFF));
  if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
    const std::string name = path.substr(offsets.name);
    const std::size_t n = std::min<std::size_t>(name.size(), ofn.nMaxFileTitle - 1);
    std::memcpy(ofn.lpstrFileTitle, name.data(), n);
    ofn.lpstrFileTitle[n] = '\0';
  }
  return true;
}

}  // namespace
}  // namespace platform::dialogs

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) {
  using namespace platform::dialogs;
  t_last_error = 0;
  if (!ofn || ofn->lStructSize < offsetof(OPENFILENAMEA, pvReserved)) {
    t_last_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    t_last_error = CDERR_INITIALIZATION;
    return FALSE;
  }
  OpenDialog run(*ofn);
  const DialogTemplate frame_template = OpenDialog::FrameTemplate(*ofn);
  HWND owner = ofn->hwndOwner && IsWindow(ofn->hwndOwner) ? GetAncestor(ofn->hwndOwner, GA_ROOT) : nullptr;
  HWND frame = CreateDialogWindow(ofn->hInstance, frame_template, owner, &OpenDialog::FrameProc,
                                  reinterpret_cast<LPARAM>(&run), ShowWhen::Later);
  if (!frame) {
    t_last_error = CDERR_INITIALIZATION;
    return FALSE;
  }
  const INT_PTR answer =
      RunModalDialog(frame, owner, [&run](const MSG& msg) { return run.PreTranslate(msg); });
  if (answer != IDOK || !StoreResult(*ofn, run.result())) return FALSE;
  RememberChosenFile(run.result());
  if (!(ofn->Flags & OFN_NOCHANGEDIR)) {
    // As on the platform, the next dialog opens where this one left off.
    if (chdir(ParentOf(run.result()).c_str()) != 0) {
      // The folder went away just now; the current folder stays as it was.
    }
  }
  return TRUE;
}

DWORD CommDlgExtendedError() { return platform::dialogs::t_last_error; }
