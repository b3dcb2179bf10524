#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/Color.h"
#include "host/Json.h"
#include "host/Math.h"

namespace host {

// The problem of an integer outside [lo, hi] as data errors word it: "expected an integer from
// LO to HI, got GOT" (GOT as written), for checks of values already read to say it alike.
std::string OutOfRangeText(int64_t lo, int64_t hi, const std::string& got);

// Reads one node of a parsed JSON document with types checked, for the FromData functions of
// data assets. A reader knows its file and its member path ("Levels[12].Items[3]"), so every
// problem is reported as host::DataError "FILE: PATH: PROBLEM", for example
//   data/DataBases/Levels.json: Levels[12].Items[3]: expected string, got number
//   data/DataBases/Levels.json: Levels[2]: missing member "Name"
// A reader is a view: the document (and the file text) must outlive it. Readers are cheap to
// copy and meant for loading time, not for frames.
class DataReader {
 public:
  DataReader(const Json& node, std::string file, std::string path = {});

  const std::string& File() const { return file_; }
  const std::string& Path() const { return path_; }  // empty at the top of the document
  const Json& Node() const { return *node_; }

  // Members of an object node. Whether the member exists (a null member exists).
  bool Has(std::string_view name) const;
  // The member, of any type; a missing one throws.
  DataReader Member(std::string_view name) const;
  // Required members of a given type.
  int32_t Int(std::string_view name) const { return Member(name).AsInt(); }
  int64_t Int64(std::string_view name) const { return Member(name).AsInt64(); }
  float Float(std::string_view name) const { return Member(name).AsFloat(); }
  bool Bool(std::string_view name) const { return Member(name).AsBool(); }
  std::string String(std::string_view name) const { return Member(name).AsString(); }
  DataReader Object(std::string_view name) const;
  std::vector<DataReader> Array(std::string_view name) const { return Member(name).Elements(); }
  // Optional members: the default when the member is absent; a member of the wrong type still
  // throws, so a typo in the data never passes for the default.
  int32_t Int(std::string_view name, int32_t defaultValue) const;
  int64_t Int64(std::string_view name, int64_t defaultValue) const;
  float Float(std::string_view name, float defaultValue) const;
  bool Bool(std::string_view name, bool defaultValue) const;
  std::string String(std::string_view name, const std::string& defaultValue) const;
  // Members within a range, both ends included (an optional one only when present): anything
  // outside throws "expected an integer from LO to HI, got V" (or "a number from ..."). Every
  // count and size that authored data sets is read this way, so no value can ask for more than
  // its documented range.
  int32_t IntIn(std::string_view name, int32_t lo, int32_t hi) const {
    return Member(name).AsIntIn(lo, hi);
  }
  int32_t IntIn(std::string_view name, int32_t lo, int32_t hi, int32_t defaultValue) const;
  int64_t Int64In(std::string_view name, int64_t lo, int64_t hi) const {
    return Member(name).AsInt64In(lo, hi);
  }
  float FloatIn(std::string_view name, float lo, float hi) const {
    return Member(name).AsFloatIn(lo, hi);
  }
  float FloatIn(std::string_view name, float lo, float hi, float defaultValue) const;
  // Each component within [lo, hi]; a component outside is named by its index ("size[1]").
  Vec3 Vector3In(std::string_view name, float lo, float hi) const {
    return Member(name).AsVector3In(lo, hi);
  }
  Vec3 Vector3In(std::string_view name, float lo, float hi, const Vec3& defaultValue) const;
  // An array member of minCount to maxCount elements, counted before any element is read.
  std::vector<DataReader> Array(std::string_view name, size_t minCount, size_t maxCount) const {
    return Member(name).Elements(minCount, maxCount);
  }
  // Vectors and colours written as arrays: [x, y, z]; [r, g, b] or [r, g, b, a] (alpha 1).
  Vec3 Vector3(std::string_view name) const { return Member(name).AsVector3(); }
  Vec3 Vector3(std::string_view name, const Vec3& defaultValue) const;
  host::Color Color(std::string_view name, const host::Color& defaultValue) const;
  Vec3 AsVector3() const;
  Vec3 AsVector3In(float lo, float hi) const;
  host::Color AsColor() const;
  // Member names of an object node, in the order they were written.
  std::vector<std::string> MemberNames() const;

  // This node as a value. Int and Int64 take integral numbers only (2.0 is fine, 2.5 is not)
  // within their range; Float takes any number.
  int32_t AsInt() const;
  int64_t AsInt64() const;
  float AsFloat() const;
  int32_t AsIntIn(int32_t lo, int32_t hi) const;
  int64_t AsInt64In(int64_t lo, int64_t hi) const;
  float AsFloatIn(float lo, float hi) const;
  bool AsBool() const;
  std::string AsString() const;
  bool IsNull() const { return node_->is_null(); }
  // The elements of an array node, each knowing its index in the path.
  std::vector<DataReader> Elements() const;
  // The same, when there are minCount to maxCount of them: else "expected MIN to MAX elements,
  // got N" before a reader is made for any.
  std::vector<DataReader> Elements(size_t minCount, size_t maxCount) const;
  size_t Size() const;  // elements of an array, members of an object

  // Throws host::DataError "FILE: PATH: problem" for a problem the data asset itself finds
  // (an unknown name, a value out of its range, ...).
  [[noreturn]] void Fail(std::string_view problem) const;

 private:
  void Expect(Json::value_t type, const char* expected) const;
  const Json* Find(std::string_view name) const;
  std::string ChildPath(std::string_view name) const;

  const Json* node_;
  std::string file_;
  std::string path_;
};

}  // namespace host
