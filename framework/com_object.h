#pragma once
// A reference to a COM object driven by late binding (IDispatch): created by
// ProgID, its members looked up by name on every call. This is the one COM
// layer of the suite: the script control, the WinHttp request object, the
// ADO stream and the regular-expression object are all driven through it.
//
// Every call writes the calling thread's failure record (com_failure.h) and
// raises nothing: a failing get or call gives an empty value, a failing put
// gives false. A call on an empty reference fails the same way.
#include <vector>

#include "framework/com_failure.h"
#include "framework/com_value.h"

struct IDispatch;

namespace corvala {

class ComObject {
 public:
  ComObject() = default;  // empty
  // A new object of the ProgID; empty (and the failure recorded) when it
  // cannot be created. The thread must be in a COM apartment.
  static ComObject Create(const Text& progId);
  // Takes over one reference that the caller holds.
  static ComObject Adopt(IDispatch* object);
  // Adds a reference of its own.
  static ComObject Share(IDispatch* object);

  ComObject(const ComObject& other);
  ComObject(ComObject&& other) noexcept;
  ComObject& operator=(ComObject other) noexcept;
  ~ComObject();

  explicit operator bool() const { return object_ != nullptr; }
  IDispatch* Raw() const { return object_; }
  // Drops this reference; the object goes when its last reference does.
  void Release();

  // Property get, with index arguments for an indexed property ("Item"(i)).
  ComValue Get(const Text& name, const std::vector<ComValue>& indexes = {}) const;
  // Property put: name := value.
  bool Put(const Text& name, const ComValue& value) const;
  // Indexed property put: name(indexes) := value, as in Option(6) := false.
  bool PutIndexed(const Text& name, const std::vector<ComValue>& indexes, const ComValue& value) const;
  // Method call. Trailing optional arguments are left out by passing fewer;
  // a gap before a passed argument is ComValue::Missing().
  ComValue Call(const Text& name, const std::vector<ComValue>& arguments = {}) const;

 private:
  IDispatch* object_ = nullptr;
};

}  // namespace corvala
