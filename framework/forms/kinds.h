#pragma once
// Every control kind there is, for the tables of the windows.
#include "framework/forms/colour_button.h"
#include "framework/forms/file_dialog.h"
#include "framework/forms/hyperlink.h"
#include "framework/forms/list_view.h"
#include "framework/forms/picture_box.h"
#include "framework/forms/picture_button.h"
#include "framework/forms/popup_menu.h"
#include "framework/forms/scintilla_editor.h"
#include "framework/forms/standard_controls.h"
#include "framework/forms/timer_control.h"
#include "framework/forms/toolbar.h"
#include "framework/forms/transparent_label.h"
