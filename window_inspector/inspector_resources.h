#pragma once
// Resource ids of the pictures the inspector carries (inspector.rc).
#define IDI_TREE_FIRST 101   // 101 to 121: the 21 tree pictures, by image index
#define IDI_PICK_START 130   // the pick handle's start picture
#define IDC_PICK_DRAG 131    // the drag cursor
