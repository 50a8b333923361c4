#include "platform/content/JsonRecord.h"

#include "platform/data/JsonText.h"

namespace lf {
namespace detail {
namespace {

// Reads each field whose key is present and gathers what had the wrong type.
class RecordReader final : public FieldVisitor {
 public:
  RecordReader(const Json& object, std::string_view what) : object_(object), what_(what) {}

  const std::string& Refused() const { return refused_; }

 protected:
  void Field(const char* name, void* field, const FieldOps& ops) override {
    auto it = object_.find(name);
    if (it == object_.end()) return;
    ReadContext c(std::string(what_), nullptr);
    ops.read(*it, field, c);
    // Each error reads "<what>#<pointer>: <message>"; the field's name stands for the place.
    for (const auto& e : c.Errors()) {
      const std::size_t message = e.find(": ");
      refused_ += (refused_.empty() ? "\"" : "; \"") + std::string(name) +
                  "\": " + (message == std::string::npos ? e : e.substr(message + 2));
    }
  }

 private:
  const Json& object_;
  std::string_view what_;
  std::string refused_;
};

}  // namespace

bool ReadJsonRecord(std::string_view text, std::string_view what,
                    const std::function<void(FieldVisitor&)>& visitFields, std::string& why) {
  std::string error;
  std::optional<Json> parsed = ParseJsonText(text, what, error);
  if (!parsed || !parsed->is_object()) {
    why = std::string(what) + " is not a JSON object";
    return false;
  }
  RecordReader reader(*parsed, what);
  visitFields(reader);
  if (reader.Refused().empty()) return true;
  why = std::string(what) + " has values of the wrong type (" + reader.Refused() + ")";
  return false;
}

}  // namespace detail
}  // namespace lf
