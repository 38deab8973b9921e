/*
 * ComObject is implemented on IDispatch late binding. Create resolves a ProgID to a CLSID and
 * creates the object. Adopt, Share, the copy and move members and Release together keep one COM
 * reference per non-empty ComObject. Get, Put, PutIndexed and Call all go through Invoke, which
 * looks up the member's DISPID by name and builds DISPPARAMS in reverse order. Every path out of
 * Invoke and Create writes the thread's failure record: RecordHresult for a failed HRESULT,
 * RecordException when the object raised, and RecordComSuccess otherwise. Names and texts are
 * converted through code page 936.
 */
#include "framework/com_object.h"

#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <utility>

namespace corvala {
namespace {

Text HresultText(HRESULT hr) {
  char code[16];
  // The code is printed as eight upper-case hex digits; E_POINTER, for example, gives 0x80004003.
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
  return code;
}

void RecordHresult(const Text& member, const Text& what, HRESULT hr) {
  // The text reads member, then what, then the code, as in "Open: ... (0x80070005)". The HRESULT
  // itself is kept as the number.
  RecordComFailure(member + ": " + what + " (" + HresultText(hr) + ")", static_cast<long>(hr));
}

// The object's own words when it raised an exception, ours otherwise.
void RecordException(const Text& member, EXCEPINFO& info) {
  // A deferred fill-in must run before the fields are read, because the object may leave them
  // empty until it is called.
  if (info.pfnDeferredFillIn != nullptr) info.pfnDeferredFillIn(&info);
  Text description;
  if (info.bstrDescription != nullptr) {
    description = FromWide(std::wstring(info.bstrDescription, SysStringLen(info.bstrDescription)), kCodePageGbk);
  }
  // scode is preferred over wCode. When both are zero, the number becomes DISP_E_EXCEPTION, so the
  // record reads as a failure by its number too.
  long number = info.scode != 0 ? static_cast<long>(info.scode) : static_cast<long>(info.wCode);
  if (number == 0) number = static_cast<long>(DISP_E_EXCEPTION);
  if (description.empty()) description = member + ": 对象报告错误 (" + HresultText(number) + ")";
  // The three BSTRs that Invoke filled belong to the caller. They are freed here, after the
  // description has been copied out.
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  RecordComFailure(description, number);
}

// One IDispatch::Invoke. `arguments` are in call order; `putValue`, when
// given, is the value of a property put.
bool Invoke(IDispatch* object, const Text& member, WORD flags, const std::vector<ComValue>& arguments,
            const ComValue* putValue, ComValue* result) {
  if (object == nullptr) {
    RecordComFailure(member + ": 对象不存在", static_cast<long>(E_POINTER));
    return false;
  }
  std::wstring wideName = ToWide(member, kCodePageGbk);
  // GetIDsOfNames takes an array of names. names points into wideName, which stays alive for the
  // call.
  LPOLESTR names[] = {wideName.data()};
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) {
    RecordHresult(member, "找不到成员", hr);
    return false;
  }
  // DISPPARAMS takes its arguments last first; the values stay owned by the
  // callers' ComValues, Invoke does not free them.
  std::vector<VARIANTARG> reversed;
  reversed.reserve(arguments.size() + 1);
  // The put value goes first, at rgvarg[0], which is where the single named argument
  // DISPID_PROPERTYPUT must sit.
  if (putValue != nullptr) reversed.push_back(*putValue->Raw());
  // Positional arguments are shallow copies in reverse order. For Call(name, {a, b}) the array
  // becomes {b, a}; for an indexed put it becomes {value, b, a}.
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) reversed.push_back(*it->Raw());
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{};
  // An empty argument list passes a null array with a count of zero.
  params.rgvarg = reversed.empty() ? nullptr : reversed.data();
  params.cArgs = static_cast<UINT>(reversed.size());
  if (putValue != nullptr) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  EXCEPINFO info{};
  UINT badArgument = 0;
  ComValue returned;
  // The result lands in a local ComValue and is moved out only on success, so a failed call leaves
  // *result as it was.
  hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result ? returned.Raw() : nullptr, &info,
                      &badArgument);
  // DISP_E_EXCEPTION is tested before the general FAILED check, so the description the object
  // filled into info is the one recorded.
  if (hr == DISP_E_EXCEPTION) {
    RecordException(member, info);
    return false;
  }
  if (FAILED(hr)) {
    RecordHresult(member, "调用失败", hr);
    return false;
  }
  RecordComSuccess();
  if (result != nullptr) *result = std::move(returned);
  return true;
}

}  // namespace

ComObject ComObject::Create(const Text& progId) {
  const std::wstring wide = ToWide(progId, kCodePageGbk);
  CLSID clsid;
  // Resolving the ProgID is a separate step, so an unregistered name records a failure of its own,
  // apart from a failed creation.
  HRESULT hr = CLSIDFromProgID(wide.c_str(), &clsid);
  if (FAILED(hr)) {
    RecordHresult(progId, "未注册", hr);
    return {};
  }
  IDispatch* object = nullptr;
  // Both in-process and local (out-of-process) servers are accepted.
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                        reinterpret_cast<void**>(&object));
  if (FAILED(hr) || object == nullptr) {
    RecordHresult(progId, "无法创建", hr);
    return {};
  }
  RecordComSuccess();
  // CoCreateInstance handed over one reference, which the new ComObject takes without an AddRef.
  return Adopt(object);
}

ComObject ComObject::Adopt(IDispatch* object) {
  ComObject reference;
  reference.object_ = object;
  return reference;
}

ComObject ComObject::Share(IDispatch* object) {
  if (object != nullptr) object->AddRef();
  return Adopt(object);
}

ComObject::ComObject(const ComObject& other) : object_(other.object_) {
  if (object_ != nullptr) object_->AddRef();
}

// The source is left empty, so its destructor releases nothing.
ComObject::ComObject(ComObject&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

// The by-value parameter and the swap serve both copy and move assignment. The old reference
// leaves with the parameter's destructor.
ComObject& ComObject::operator=(ComObject other) noexcept {
  std::swap(object_, other.object_);
  return *this;
}

ComObject::~ComObject() { Release(); }

void ComObject::Release() {
  // object_ is cleared before the COM Release runs, so a second call, or the destructor after an
  // explicit Release, does nothing.
  if (object_ != nullptr) std::exchange(object_, nullptr)->Release();
}

ComValue ComObject::Get(const Text& name, const std::vector<ComValue>& indexes) const {
  ComValue result;
  // Both flags, as late-bound callers do: some collections expose "Item"
  // as a method, others as a property.
  Invoke(object_, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, indexes, nullptr, &result);
  return result;
}

bool ComObject::Put(const Text& name, const ComValue& value) const {
  return Invoke(object_, name, DISPATCH_PROPERTYPUT, {}, &value, nullptr);
}

bool ComObject::PutIndexed(const Text& name, const std::vector<ComValue>& indexes, const ComValue& value) const {
  return Invoke(object_, name, DISPATCH_PROPERTYPUT, indexes, &value, nullptr);
}

ComValue ComObject::Call(const Text& name, const std::vector<ComValue>& arguments) const {
  ComValue result;
  // The flags are the same combined value as in Get, so a member exposed only as a property also
  // answers a call.
  Invoke(object_, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments, nullptr, &result);
  return result;
}

}  // namespace corvala
