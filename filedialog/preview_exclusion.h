// Which selected paths the preview never opens.
#pragma once

namespace vellumark {

// True for a path that ends in ".lnk" (a shortcut) or ".zip" (an archive), in any mix of
// capitals and small letters: the preview leaves those files alone. A null path is not excluded.
bool IsExcludedFromPreview(const char* path);

}  // namespace vellumark
