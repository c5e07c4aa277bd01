/*
 * Looks inside values and objects: accessors lend a raw pointer to a shared node, and member
 * lookup turns a name into an index through the class.
 */
#include "engine/serial/NrbfValue.h"

#include <utility>

namespace engine {

NrbfValue NrbfValue::Text(std::string text) {
    return NrbfValue(std::make_shared<const std::string>(std::move(text)));
}

const std::string* NrbfValue::AsString() const {
    // The pointer is borrowed, valid only while some shared_ptr keeps the node.
    const NrbfString* s = std::get_if<NrbfString>(&value);
    return s ? s->get() : nullptr;
}

const NrbfObject* NrbfValue::AsObject() const {
    const NrbfObjectPtr* o = std::get_if<NrbfObjectPtr>(&value);
    return o ? o->get() : nullptr;
}

const NrbfArray* NrbfValue::AsArray() const {
    const NrbfArrayPtr* a = std::get_if<NrbfArrayPtr>(&value);
    return a ? a->get() : nullptr;
}

int NrbfClass::IndexOf(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i) {
        // With duplicate names the first wins.
        if (memberNames[i] == member) return static_cast<int>(i);
    }
    return -1;
}

const NrbfValue* NrbfObject::Find(std::string_view member) const {
    if (!cls) return nullptr;
    const int i = cls->IndexOf(member);
    // With two values, index 2 gives null instead of reading past the end.
    if (i < 0 || static_cast<size_t>(i) >= values.size()) return nullptr;
    return &values[static_cast<size_t>(i)];
}

}  // namespace engine
