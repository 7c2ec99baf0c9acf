// All the widgets of the screen: frames and highlight bars, the background
// save slot, titled windows, buttons and button dialogs, input boxes and
// choice lists.
#pragma once

#include "hangul/screen/saved_rect.h"
#include "hangul/widgets/background_slot.h"
#include "hangul/widgets/button_dialog.h"
#include "hangul/widgets/choice_list.h"
#include "hangul/widgets/frame.h"
#include "hangul/widgets/input_box.h"
#include "hangul/widgets/string_list.h"
#include "hangul/widgets/window.h"
