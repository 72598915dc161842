// Turns ImageMagick's exception texts into something a person can read.
#pragma once

#include <string>

namespace vellumark {

// Drops what only a developer can use from a library message and keeps the reason:
// the program-name prefix, the source location ("@ error/png.c/ReadPNGImage/4115"), a trailing
// quoted file name or library function ("`scan.png'", "`TIFFFetchDirectory'"), and advice meant
// for programmers ("... and notify vendor of writing software"), the descriptor name the source
// was read under ("/proc/self/fd/7"). "improper image header `scan.png'
// @ error/png.c/ReadPNGImage/4115" gives "improper image header". Quoted names of formats
// ("`PS'") stay. A remark of libtiff on a file's tags gives "": it says nothing to a person.
std::string CleanLibraryMessage(const std::string& what);

}  // namespace vellumark
