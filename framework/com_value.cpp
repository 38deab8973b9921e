/*
 * ComValue is a VARIANT built in place in a fixed byte buffer, so the header needs no Windows
 * types. Every constructor starts from VariantInit, and the destructor's VariantClear frees
 * whatever the variant owns: a BSTR, an array or an object reference. Copies go through
 * VariantCopy. A move copies the raw bytes and resets the source to VT_EMPTY; assignment swaps
 * bytes with its by-value parameter, whose destructor then clears the old value. Readers convert
 * through VariantChangeType or inspect the type directly, and return a neutral value when that
 * fails.
 */
#include "framework/com_value.h"

#include <windows.h>
#include <oleauto.h>

#include <cstring>
#include <new>
#include <utility>

#include "framework/com_object.h"

namespace corvala {
namespace {

// The buffer is 24 bytes aligned to 8, so the build stops here if a VARIANT is larger or needs
// stricter alignment.
static_assert(sizeof(VARIANT) <= 24 && alignof(VARIANT) <= 8, "ComValue storage holds a VARIANT");

BSTR TextToBstr(const Text& text) {
  const std::wstring wide = ToWide(text, kCodePageGbk);
  // The length is passed explicitly, so zero characters inside the text stay inside the BSTR.
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

Text BstrToText(BSTR bstr) {
  if (bstr == nullptr) return {};
  // SysStringLen counts characters, not bytes, so the wstring spans the whole BSTR.
  std::wstring wide(bstr, SysStringLen(bstr));
  // Texts of the suite end at their first zero.
  const size_t zero = wide.find(L'\0');
  if (zero != std::wstring::npos) wide.resize(zero);
  return FromWide(wide, kCodePageGbk);
}

}  // namespace

// Placement new starts the VARIANT's lifetime inside storage_, and VariantInit then marks it
// VT_EMPTY.
ComValue::ComValue() { VariantInit(new (storage_) VARIANT); }

ComValue::ComValue(const Text& text) : ComValue() {
  Raw()->vt = VT_BSTR;
  Raw()->bstrVal = TextToBstr(text);
}

// A null pointer becomes an empty text, and so a zero-length BSTR.
ComValue::ComValue(const char* text) : ComValue(Text(text ? text : "")) {}

ComValue::ComValue(int value) : ComValue() {
  Raw()->vt = VT_I4;
  Raw()->lVal = value;
}

ComValue::ComValue(bool value) : ComValue() {
  Raw()->vt = VT_BOOL;
  Raw()->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

ComValue::ComValue(double value) : ComValue() {
  Raw()->vt = VT_R8;
  Raw()->dblVal = value;
}

ComValue::ComValue(const ComObject& object) : ComValue() {
  // An empty object leaves the value VT_EMPTY. Otherwise the variant holds a reference of its own,
  // which VariantClear gives back in the destructor.
  if (object.Raw() == nullptr) return;
  object.Raw()->AddRef();
  Raw()->vt = VT_DISPATCH;
  Raw()->pdispVal = object.Raw();
}

ComValue ComValue::FromBytes(const Bytes& bytes) {
  ComValue value;
  // The array has one dimension, lower bound 0 and one element per byte. For empty bytes the array
  // still exists, with nothing copied into it.
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  if (array == nullptr) return value;
  void* data = nullptr;
  if (!bytes.empty() && SUCCEEDED(SafeArrayAccessData(array, &data))) {
    std::memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
  }
  value.Raw()->vt = VT_ARRAY | VT_UI1;
  value.Raw()->parray = array;
  return value;
}

ComValue ComValue::Missing() {
  ComValue value;
  value.Raw()->vt = VT_ERROR;
  value.Raw()->scode = DISP_E_PARAMNOTFOUND;
  return value;
}

ComValue::ComValue(const ComValue& other) : ComValue() {
  // VariantCopy duplicates BSTRs and arrays and adds a reference to objects. If it fails, the copy
  // is reset to VT_EMPTY.
  if (FAILED(VariantCopy(Raw(), const_cast<VARIANT*>(other.Raw())))) VariantInit(Raw());
}

ComValue::ComValue(ComValue&& other) noexcept : ComValue() {
  // Once the bytes have moved, the source is reset to VT_EMPTY, so only this value frees what they
  // own.
  std::memcpy(storage_, other.storage_, sizeof(VARIANT));
  VariantInit(other.Raw());
}

ComValue& ComValue::operator=(ComValue other) noexcept {
  unsigned char swap[sizeof(VARIANT)];
  std::memcpy(swap, storage_, sizeof(VARIANT));
  std::memcpy(storage_, other.storage_, sizeof(VARIANT));
  std::memcpy(other.storage_, swap, sizeof(VARIANT));
  return *this;
}

ComValue::~ComValue() { VariantClear(Raw()); }

tagVARIANT* ComValue::Raw() { return reinterpret_cast<VARIANT*>(storage_); }
const tagVARIANT* ComValue::Raw() const { return reinterpret_cast<const VARIANT*>(storage_); }

unsigned short ComValue::Type() const { return Raw()->vt; }

bool ComValue::IsEmpty() const { return Raw()->vt == VT_EMPTY; }

Text ComValue::ToText() const {
  VARIANT converted;
  VariantInit(&converted);
  // No flags: a boolean becomes "-1" or "0", as the system converts it.
  if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(Raw()), 0, VT_BSTR))) return {};
  Text text = BstrToText(converted.bstrVal);
  VariantClear(&converted);
  return text;
}

double ComValue::ToNumber() const {
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(Raw()), 0, VT_R8))) return 0;
  return converted.dblVal;
}

long ComValue::ToInt() const {
  const double number = ToNumber();
  // The range test also rejects NaN, because every comparison with NaN is false. For example, 3e9
  // gives 0 and -2.7 gives -2.
  if (!(number > -2147483648.0 && number < 2147483648.0)) return 0;
  return static_cast<long>(number);
}

bool ComValue::ToBool() const {
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(Raw()), 0, VT_BOOL))) return false;
  return converted.boolVal != VARIANT_FALSE;
}

Bytes ComValue::ToBytes() const {
  const VARTYPE type = Raw()->vt;
  SAFEARRAY* array = nullptr;
  // Signed and unsigned byte arrays are both read, whether held directly or by reference.
  if (type == (VT_ARRAY | VT_UI1) || type == (VT_ARRAY | VT_I1)) {
    array = Raw()->parray;
  } else if (type == (VT_BYREF | VT_ARRAY | VT_UI1) || type == (VT_BYREF | VT_ARRAY | VT_I1)) {
    array = Raw()->pparray ? *Raw()->pparray : nullptr;
  }
  // Only one-byte elements are accepted, so the element count is also the byte count.
  if (array == nullptr || SafeArrayGetElemsize(array) != 1) return {};
  size_t count = 1;
  const UINT dimensions = SafeArrayGetDim(array);
  for (UINT d = 1; d <= dimensions; ++d) {
    LONG lower = 0, upper = -1;
    if (FAILED(SafeArrayGetLBound(array, d, &lower)) || FAILED(SafeArrayGetUBound(array, d, &upper))) return {};
    if (upper < lower) return {};
    // The element counts of all dimensions are multiplied: bounds 0..3 and 1..2 give 4 * 2 = 8
    // bytes. A dimension whose upper bound is below its lower bound gives empty.
    count *= static_cast<size_t>(upper - lower + 1);
  }
  // With no dimensions the count would stay 1, so that case is rejected here.
  if (dimensions == 0) return {};
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) return {};
  Bytes bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + count);
  SafeArrayUnaccessData(array);
  return bytes;
}

ComObject ComValue::ToObject() const {
  const VARTYPE type = Raw()->vt;
  IUnknown* unknown = nullptr;
  // A VT_UNKNOWN value is asked for IDispatch as well.
  if (type == VT_DISPATCH || type == VT_UNKNOWN) unknown = Raw()->punkVal;
  if (type == (VT_BYREF | VT_DISPATCH) || type == (VT_BYREF | VT_UNKNOWN)) {
    unknown = Raw()->ppunkVal ? *Raw()->ppunkVal : nullptr;
  }
  if (unknown == nullptr) return {};
  IDispatch* dispatch = nullptr;
  // QueryInterface adds the reference that Adopt takes over, so the returned ComObject holds one
  // of its own, apart from this value's.
  if (FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) return {};
  return ComObject::Adopt(dispatch);
}

}  // namespace corvala
