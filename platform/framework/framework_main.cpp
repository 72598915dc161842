// The framework's entry point, in its own build target (framework_main) so that programs and
// tests that want their own main() leave it out. The command line is not used.
#include "platform/framework/win_app.h"

int main(int argc, char** argv) { return platform::framework::FrameworkMain(argc, argv); }
