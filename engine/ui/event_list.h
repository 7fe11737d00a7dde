#pragma once
// Authored event lists (a button's onClick): calls set in content, each a method by name on
// a component of an object, followed by listeners added from code.
//
// Content writes a list as an array of calls:
//   "onClick": [{"target": "Canvas/Panels", "component": "PanelManager",
//                "method": "StartGame"},
//               {"target": "Boat", "method": "SetSpeed", "argument": 2.5}]
// `component` may be left out: the first component of the target that has the method is
// called. A call without `argument` passes the event's own value when it has one.
// Registering a field of this type needs engine/ui/event_list_codec.h in that .cpp.

#include "engine/core/callback_list.h"
#include "engine/core/handle.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

/// One authored call.
struct EventCall {
    Ref<Object> target;     ///< Empty or destroyed: the call is skipped.
    std::string component;  ///< Registered type name; empty: any component with `method`.
    std::string method;     ///< Registered method name (TypeInfo::FindMethod).
    std::shared_ptr<const nlohmann::json> argument;  ///< Fixed argument; null for none.
    /// Internal: alive while a content load still has to resolve `target`; a later read of
    /// the same list (a template override) drops it, so the stale lookup is skipped.
    std::shared_ptr<const char> pendingLoad;
};

namespace detail {
/// Runs authored calls; `dynamicArg` is passed to calls without a fixed argument.
void InvokeCalls(const std::vector<EventCall>& calls, const nlohmann::json* dynamicArg);
void InvokeCalls(const std::vector<EventCall>& calls);
void InvokeCalls(const std::vector<EventCall>& calls, std::string_view arg);
void InvokeCalls(const std::vector<EventCall>& calls, float arg);
void InvokeCalls(const std::vector<EventCall>& calls, int arg);
void InvokeCalls(const std::vector<EventCall>& calls, bool arg);
}  // namespace detail

/// An event with arguments Args (none, or one string, float, int or bool).
template <class... Args>
class EventList {
public:
    std::vector<EventCall> calls;  ///< Authored; run first, in order.

    /// A listener from code, run after the authored calls; the id removes it.
    uint64_t AddListener(std::function<void(Args...)> fn) { return listeners_.Add(std::move(fn)); }
    void RemoveListener(uint64_t id) { listeners_.Remove(id); }
    /// Removes the listeners added from code; authored calls stay.
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        detail::InvokeCalls(calls, args...);
        listeners_.Invoke(args...);
    }

private:
    CallbackList<Args...> listeners_;
};

}  // namespace engine
