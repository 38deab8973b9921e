#pragma once
// Resource ids of the pictures Pallomir carries (pallomir.rc).
#define IDB_HELP_FIRST 101  // 101 to 103: the help tree's pictures, by image index
