#pragma once

#include <string>
#include <utility>

namespace Brindle {

// A shareable value asset: several references can point at one and read the same value.
template <class T>
struct Variable {
  T Value{};
};

struct StringVariable : Variable<std::string> {
  const std::string& ToString() const { return Value; }
};

// Either a constant of its own or a link to a shared variable asset (not owned).
template <class T, class V>
struct VariableReference {
  VariableReference() = default;
  explicit VariableReference(T constant) : ConstantValue(std::move(constant)) {}

  const T& Value() const {
    return UseConstant || Variable == nullptr ? ConstantValue : Variable->Value;
  }
  // Sets the constant and, when a variable is linked, the variable too.
  void SetValue(T value) {
    if (Variable != nullptr) Variable->Value = value;
    ConstantValue = std::move(value);
  }
  operator const T&() const { return Value(); }

  bool UseConstant = true;
  T ConstantValue{};
  V* Variable = nullptr;
};

struct StringReference : VariableReference<std::string, StringVariable> {
  using VariableReference::VariableReference;
  const std::string& ToString() const { return Value(); }
};

}  // namespace Brindle
