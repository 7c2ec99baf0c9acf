// All the widgets of the screen: frames and highlight bars, the background
// save slot, titled windows, buttons and button dialogs, input boxes and
// choice lists.
#pragma once

#include "hangul/background_slot.h"
#include "hangul/button_dialog.h"
#include "hangul/choice_list.h"
#include "hangul/frame.h"
#include "hangul/input_box.h"
#include "hangul/saved_rect.h"
#include "hangul/string_list.h"
#include "hangul/window.h"
