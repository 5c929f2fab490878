#pragma once
// The property store a host form keeps for a control placed on it: typed values by name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lumvex {

using PropertyValue = std::variant<bool, int16_t, int32_t, std::vector<std::byte>>;

struct PropertyStore {
    virtual ~PropertyStore() = default;
    // The stored value, or nullopt when the key was never written (or its value equalled
    // the default it was written with, which a store may omit).
    virtual std::optional<PropertyValue> read(const std::string& key) const = 0;
    // `defaultValue` is what a reader assumes when the key is absent; a store may skip a value
    // equal to it. Keys without a default are always kept.
    virtual void write(const std::string& key, const PropertyValue& value,
                       const std::optional<PropertyValue>& defaultValue) = 0;
};

}  // namespace lumvex
