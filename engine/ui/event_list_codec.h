#pragma once
// Reading authored event lists from content: include this in the .cpp that registers an
// EventList field (CS_TYPE ... r.Field("onClick", &Button::onClick)).
// Targets are resolved once the whole scene or template exists; a missing object, component
// or method is a load error naming the file, object and field.

#include "engine/core/reflect.h"
#include "engine/ui/event_list.h"

namespace engine {

namespace detail {
void ReadEventCalls(const nlohmann::json& j, std::vector<EventCall>& calls, LoadContext& ctx);
nlohmann::json WriteEventCalls(const std::vector<EventCall>& calls);
}  // namespace detail

template <class... Args>
struct Codec<EventList<Args...>> {
    static void Read(const nlohmann::json& j, EventList<Args...>& v, LoadContext& ctx) {
        detail::ReadEventCalls(j, v.calls, ctx);
    }
    static nlohmann::json Write(const EventList<Args...>& v) {
        return detail::WriteEventCalls(v.calls);
    }
};

}  // namespace engine
