/*
 * Wraps the system combo box. Build creates it with room for the dropped list, subclasses it, and
 * fills it from the row's items; HandleMessage turns input messages into events before the default
 * handling. Items and the selection are read and set through CB_ messages, with GBK text converted
 * to UTF-16 and back. OnCommand turns selection and edit changes into form events.
 */
#include "framework/forms/combo_box.h"

#include <string>

namespace corvala::forms {
namespace {

constexpr int kDropHeight = 200;

}  // namespace

const ControlKind ComboBoxKind{
    "combo box", []() -> std::unique_ptr<Control> { return std::make_unique<ComboBox>(); }};

bool ComboBox::Build(const ControlSite& site) {
  ControlRow row = site.row;
  // Either of the two low style bits set (CBS_SIMPLE 1, CBS_DROPDOWN 2, CBS_DROPDOWNLIST 3) means
  // the row chose the type, which CreateChildWindow ORs in from row.style. With neither set, the
  // kind adds CBS_DROPDOWNLIST.
  DWORD type = (row.style & 3) ? 0 : CBS_DROPDOWNLIST;
  // The window's height takes in the dropped list.
  row.height += kDropHeight;
  ControlSite own{site.form, site.parent, row, site.id, site.font};
  if (!AttachSubclass(this, CreateChildWindow(own, WC_COMBOBOXW,
                                              type | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL, nullptr))) {
    return false;
  }
  for (const Text& item : site.row.props.items) AddItem(item);
  return true;
}

LRESULT ComboBox::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  TranslateInput(msg, wParam, lParam);
  return DefSubclassProc(Handle(), msg, wParam, lParam);
}

int ComboBox::AddItem(const Text& text) {
  LRESULT at = SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(text).c_str()));
  // CB_ERR and CB_ERRSPACE are negative; both become -1.
  return at < 0 ? -1 : static_cast<int>(at);
}

void ComboBox::Clear() { SendMessageW(Handle(), CB_RESETCONTENT, 0, 0); }

int ComboBox::Count() const {
  LRESULT count = Handle() ? SendMessageW(Handle(), CB_GETCOUNT, 0, 0) : 0;
  return count < 0 ? 0 : static_cast<int>(count);
}

Text ComboBox::ItemText(int index) const {
  LRESULT length = SendMessageW(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // An invalid index gives CB_ERR and so empty text. The buffer has one extra character for the
  // terminator, and only the count copied is kept.
  if (length < 0) return Text();
  std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
  LRESULT got = SendMessageW(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(wide.data()));
  wide.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return FromWide(wide);
}

int ComboBox::CurrentIndex() const {
  LRESULT at = Handle() ? SendMessageW(Handle(), CB_GETCURSEL, 0, 0) : CB_ERR;
  return at < 0 ? -1 : static_cast<int>(at);
}

bool ComboBox::SetCurrentIndex(int index) {
  // -1 passes this check and clears the selection below. For an out-of-range index, the selection
  // is cleared too: with 3 items, index 3 clears it and returns false.
  if (index < -1 || index >= Count()) {
    SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return false;
  }
  SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  return true;
}

void ComboBox::OnCommand(int notifyCode) {
  if (notifyCode == CBN_SELCHANGE) {
    EventArgs args;
    // The index is read after the change, so handlers see the new selection.
    args.item = CurrentIndex();
    Fire(Event::SelectionChanged, args);
  } else if (notifyCode == CBN_EDITCHANGE) {
    Fire(Event::TextChanged);
  }
}

}  // namespace corvala::forms
