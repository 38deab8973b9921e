#pragma once
// The machine's public address as an outside echo page reports it. The page
// holds an iframe whose own page names the address and its location. Which
// page that is stays the caller's setting: the tool carries no outside
// address of its own.
#include "framework/codepage.h"

namespace corvala {

// Fetches the echo page with a plain GET, then the page of its first
// iframe ("<iframe src="..." rel="nofollow"), and reads the address between
// "您的IP是：[" and "]" and the location between "来自：" and "</center>".
// Every step that finds nothing gives an empty text; an empty echo page
// address fetches nothing.
Text LookupPublicIp(const Text& echoPage, Text& location);

}  // namespace corvala
