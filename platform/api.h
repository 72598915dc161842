// Everything the system's modules use of the platform layer: include this one header.
#pragma once

#include "platform/types.h"
#include "platform/window/messages.h"
#include "platform/window/user.h"
#include "platform/window/threads.h"
#include "platform/window/drop_files.h"
#include "platform/gdi/gdi.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/open_file_name.h"
#include "platform/controls/controls.h"
#include "platform/controls/popup_menu.h"
#include "platform/capture/vfw.h"
#include "platform/capture/clipboard.h"
#include "platform/capture/capture_drivers.h"
