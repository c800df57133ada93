#pragma once
// The pictures of one card kind (sprite names, resolved against content/ by whoever draws them).
#include <string>

namespace Belmaro {

struct ObjectInformation {
    std::string ObjectName;
    std::string ObjectIcon;
    std::string ObjectGlow;
    std::string ObjectShadow;
    std::string ObjectIconography;

    bool operator==(const ObjectInformation&) const = default;
};

} // namespace Belmaro
