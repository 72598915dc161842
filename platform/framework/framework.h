// The class framework: application object, windows with message maps, frame windows, dialogs,
// buttons and statics, device contexts, strings and run-time class names. Module code includes
// "platform/api.h" and this header.
//
// Start at win_app.h (the application and its loop), then wnd.h (window objects and message
// dispatch) and message_map.h (the tables).
#pragma once

#include "platform/framework/button.h"
#include "platform/framework/client_dc.h"
#include "platform/framework/cstring.h"
#include "platform/framework/dc.h"
#include "platform/framework/dialog.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/geometry.h"
#include "platform/framework/message_map.h"
#include "platform/framework/object.h"
#include "platform/framework/runtime_class.h"
#include "platform/framework/static_control.h"
#include "platform/framework/win_app.h"
#include "platform/framework/wnd.h"
