#pragma once
// The two outside web pages of the navigation page's "关于我们" group, kept
// here so they change in one place.

namespace corvala {

// "更多源码": more source code.
inline constexpr char kMoreSourcePage[] = "https://corvala.example.org/source";
// "Orsenvik论坛": the forum.
inline constexpr char kForumPage[] = "https://forum.orsenvik.example.org/";

}  // namespace corvala
