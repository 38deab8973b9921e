#pragma once
// The end-to-end harness: everything a test needs to start the suite's real
// programs under Wine and drive them the way a user would, through window
// messages, from another process.
#include "tests/harness/answer_probe.h"
#include "tests/harness/clipboard_read.h"
#include "tests/harness/control_access.h"
#include "tests/harness/editor_edits.h"
#include "tests/harness/fake_launcher.h"
#include "tests/harness/large_json.h"
#include "tests/harness/paths.h"
#include "tests/harness/png_file.h"
#include "tests/harness/program_run.h"
#include "tests/harness/remote_read.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/waiting.h"
#include "tests/harness/window_find.h"
