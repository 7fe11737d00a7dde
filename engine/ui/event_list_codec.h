#pragma once
// Reading authored event lists from content: include this in the .cpp that registers an
// EventList field (CS_TYPE ... CS_FIELD(onClick)).
// Targets are resolved once the whole scene or template exists; a missing object, component
// or method is a load error naming the file, object and field.

#include "engine/core/reflect.h"
#include "engine/ui/event_list.h"

namespace engine {

namespace detail {
void ReadEventCalls(const nlohmann::json& j, std::vector<EventCall>& calls, LoadContext& ctx);
void WriteEventCalls(const std::vector<EventCall>& calls, nlohmann::json& out);
}  // namespace detail

template <class... Args>
struct Codec<EventList<Args...>> {
    static void Read(const nlohmann::json& j, EventList<Args...>& v, LoadContext& ctx) {
        detail::ReadEventCalls(j, v.calls, ctx);
    }
    static void Write(const EventList<Args...>& v, nlohmann::json& out) {
        detail::WriteEventCalls(v.calls, out);
    }
};

}  // namespace engine
