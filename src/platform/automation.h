// Late-bound automation objects: a Variant and a Dispatch with invoke by member
// name. On Windows a Dispatch wraps a real IDispatch created from a ProgID; on
// Linux the ProgID "Zfpcom.ZekaFP" names the built-in virtual printer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Dispatch;

// A value passed to or returned from an automation member. Texts are UTF-8.
struct Variant {
  enum class Type {
    Empty,     // nothing (a void result, or an argument left out: #empty, #optional)
    Bool,      // integer: 0 or 1
    Int8,      // integer
    UInt8,     // integer
    Int16,     // integer
    UInt16,    // integer
    Int32,     // integer
    UInt32,    // integer
    Int64,     // integer
    UInt64,    // integer
    Float,     // real
    Double,    // real
    Date,      // real: days since 1899-12-30 plus the fraction of the day
    Text,      // text
    Object,    // object (may be null)
    Unknown,   // object as IUnknown (may be null)
  };
  Type type = Type::Empty;
  bool byRef = false;  // passed by reference (the member may change it)
  std::int64_t integer = 0;
  double real = 0;
  std::string text;
  std::shared_ptr<Dispatch> object;

  static Variant Int(std::int64_t value, Type type = Type::Int32) {
    Variant v;
    v.type = type;
    v.integer = value;
    return v;
  }
  static Variant Real(double value, Type type = Type::Double) {
    Variant v;
    v.type = type;
    v.real = value;
    return v;
  }
  static Variant Str(std::string value) {
    Variant v;
    v.type = Type::Text;
    v.text = std::move(value);
    return v;
  }
  static Variant Obj(std::shared_ptr<Dispatch> value) {
    Variant v;
    v.type = Type::Object;
    v.object = std::move(value);
    return v;
  }
};

enum class InvokeKind {
  Method,       // a method call, result discarded
  Get,          // method or property get
  PropertyPut,  // property assignment, one argument
};

class Dispatch {
 public:
  virtual ~Dispatch() = default;
  // Invokes a member by name (case-insensitive) with the arguments in call order.
  // False when the member is unknown, the arguments do not fit or the member raised
  // an error; error then says why.
  virtual bool Invoke(const std::string& member, InvokeKind kind, std::vector<Variant>& arguments, Variant& result,
                      std::string& error) = 0;
};

// Creates an object from a ProgID, or from a class identifier in braces. initialize
// asks for the automation platform to be initialised for this thread first. Null
// when the class is unknown or cannot be created; error says why.
std::shared_ptr<Dispatch> CreateObjectByProgId(const std::string& progId, bool initialize, std::string& error);

}  // namespace platform
