#include "platform/content/JsonRecord.h"

#include "platform/content/JsonText.h"
#include "platform/log/Log.h"

namespace lf {
namespace detail {
namespace {

// Reads each field whose key is present; a value of the wrong type is left at its default
// with an error line, the rest of the record is still read.
class LenientReader final : public FieldVisitor {
 public:
  LenientReader(const Json& object, std::string_view what) : object_(object), what_(what) {}

 protected:
  void Field(const char* name, void* field, const FieldOps& ops) override {
    auto it = object_.find(name);
    if (it == object_.end()) return;
    ReadContext c(std::string(what_), nullptr);
    ops.read(*it, field, c);
    for (const auto& e : c.Errors()) Log::Error(e + " (\"" + name + "\" left at its default)");
  }

 private:
  const Json& object_;
  std::string_view what_;
};

}  // namespace

bool ReadJsonRecord(std::string_view text, std::string_view what,
                    const std::function<void(FieldVisitor&)>& visitFields) {
  std::string why;
  std::optional<Json> parsed = ParseJsonText(text, what, why);
  if (!parsed || !parsed->is_object()) {
    Log::Error(std::string(what) + " is not a JSON object; its defaults are used");
    return false;
  }
  LenientReader reader(*parsed, what);
  visitFields(reader);
  return true;
}

}  // namespace detail
}  // namespace lf
