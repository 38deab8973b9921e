#pragma once
// One value passed to or returned by a late-bound COM call: a VARIANT held
// by value, without windows.h in this header. Texts cross as BSTRs converted
// to and from GBK through code page 936 explicitly (never the system's ANSI
// code page); byte arrays as SAFEARRAYs of VT_UI1. Reading a value never
// fails loudly: a value that does not convert gives an empty text, 0, false,
// empty bytes or an empty object.
#include <cstdint>

#include "framework/codepage.h"

struct tagVARIANT;

namespace corvala {

class ComObject;

class ComValue {
 public:
  ComValue();  // VT_EMPTY
  ComValue(const Text& text);
  ComValue(const char* text);
  ComValue(int value);     // VT_I4
  ComValue(bool value);    // VT_BOOL
  ComValue(double value);  // VT_R8
  ComValue(const ComObject& object);  // VT_DISPATCH (VT_EMPTY for an empty object)
  // VT_ARRAY | VT_UI1, for members such as Send and Write that take bytes.
  static ComValue FromBytes(const Bytes& bytes);
  // An optional argument left out (VT_ERROR, DISP_E_PARAMNOTFOUND), for a
  // gap before an argument that is passed.
  static ComValue Missing();

  ComValue(const ComValue& other);
  ComValue(ComValue&& other) noexcept;
  ComValue& operator=(ComValue other) noexcept;
  ~ComValue();

  // The variant type (VT_*), by-reference bit included.
  unsigned short Type() const;
  bool IsEmpty() const;

  // The system's variant-to-text conversion with no flags: numbers in
  // decimal, a boolean as "-1" or "0"; empty when it does not convert. A
  // text ends at its first zero character.
  Text ToText() const;
  double ToNumber() const;  // 0 when it does not convert
  long ToInt() const;       // ToNumber truncated
  bool ToBool() const;      // false when it does not convert
  Bytes ToBytes() const;    // the elements of a byte array; empty otherwise
  ComObject ToObject() const;

  // For the COM layer itself.
  tagVARIANT* Raw();
  const tagVARIANT* Raw() const;

 private:
  // Room for a VARIANT on both targets (16 bytes on i686, 24 on x86_64).
  alignas(8) unsigned char storage_[24];
};

}  // namespace corvala
