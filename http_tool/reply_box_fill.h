#pragma once
// Putting a long text into a rich edit box quickly and without holding its
// window. Under Wine the box takes some microseconds a character, seconds
// for a reply of megabytes, and replacing a long text walks its paragraphs
// one by one; so the text goes in as plain text streamed in slices at line
// ends, undo off, the first slice at once (replacing what the box held), the
// others added at the end one at a time, each within about the time a
// message to the window may wait, while the user already reads the start.
#include <windows.h>

#include <string>

namespace corvala {

class RichEditFill {
 public:
  // Replaces the box's text with the start of `text`; the rest waits for
  // Step. The box should hold little: replacing a long text is slow.
  void Start(HWND box, std::wstring text);
  // Adds the next slice at the end, keeping the user's selection and view.
  // False when nothing remains to add (now or before).
  bool Step();
  bool Pending() const { return box_ != nullptr && at_ < text_.size(); }
  // Forgets what was not put in yet; the box keeps what it has.
  void Drop();

 private:
  void PutSlice(bool atEnd);

  HWND box_ = nullptr;
  std::wstring text_;
  std::size_t at_ = 0;
  std::size_t slice_ = 0;
};

// Where a slice of `text` that begins at `from` and wants about `wanted`
// characters ends: just after a line break when one lies shortly after the
// wanted end, never between CR and LF nor inside a surrogate pair.
std::size_t SliceEnd(const std::wstring& text, std::size_t from, std::size_t wanted);

}  // namespace corvala
