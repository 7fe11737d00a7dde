/*
 * Reads authored calls from JSON, runs them by method name and writes them back. Reading has two
 * stages: keys and names are checked at once, while the target is filled in by a deferred lookup.
 * FindCallee serves both the check at load and each later run, so a call is matched against the
 * behaviours the object has at that moment. A call whose target is empty is skipped silently, but
 * a missing method on a live target is logged.
 */
#include "engine/ui/event_list.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/event_list_codec.h"

#include <nlohmann/json.hpp>

namespace engine::detail {

namespace {

/// The behaviour a call goes to and its method, or nulls.
std::pair<Behaviour*, const MethodFn*> FindCallee(const Object& o, const EventCall& c) {
    for (const auto& b : o.behaviours()) {
        if (b->destroyQueued()) continue;
        if (!c.component.empty() && b->type().name != c.component) continue;
        if (const MethodFn* fn = b->type().FindMethod(c.method)) return {b.get(), fn};
        // A named component stops the search at its first behaviour not queued for destruction,
        // even if that one lacks the method. Without a name the search goes on through the rest.
        if (!c.component.empty()) break;
    }
    return {nullptr, nullptr};
}

std::string Describe(const EventCall& c) {
    return (c.component.empty() ? std::string("<any>") : c.component) + "." + c.method;
}

}  // namespace

// A call's fixed argument wins over dynamicArg; with neither, the method receives a null pointer.
void InvokeCalls(const std::vector<EventCall>& calls, const nlohmann::json* dynamicArg) {
    // A call may destroy things or even rewrite this list: run on a copy.
    const std::vector<EventCall> copy = calls;
    for (const EventCall& c : copy) {
        // Looked up per call, just before running it, so a target destroyed by an earlier call in
        // the list is skipped.
        Object* o = c.target.get();
        if (!o) continue;
        auto [b, fn] = FindCallee(*o, c);
        if (!fn) {
            Log::Error("event call " + Describe(c) + ": not found on \"" + o->Path() + "\"");
            continue;
        }
        (*fn)(b, c.argument ? c.argument.get() : dynamicArg);
    }
}

void InvokeCalls(const std::vector<EventCall>& calls) { InvokeCalls(calls, nullptr); }

void InvokeCalls(const std::vector<EventCall>& calls, std::string_view arg) {
    const nlohmann::json j = std::string(arg);
    InvokeCalls(calls, &j);
}

void InvokeCalls(const std::vector<EventCall>& calls, float arg) {
    const nlohmann::json j = arg;
    InvokeCalls(calls, &j);
}

void InvokeCalls(const std::vector<EventCall>& calls, int arg) {
    const nlohmann::json j = arg;
    InvokeCalls(calls, &j);
}

void InvokeCalls(const std::vector<EventCall>& calls, bool arg) {
    const nlohmann::json j = arg;
    InvokeCalls(calls, &j);
}

void ReadEventCalls(const nlohmann::json& j, std::vector<EventCall>& calls, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expected an array of calls");
    // Sized once: the deferred target lookups point into the elements.
    calls.clear();
    calls.resize(j.size());
    // The field name is extended with the index for error messages, as in onClick[2], and restored
    // after the loop. Early exits from an entry must therefore be continue, not return.
    const std::string field = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.field = field + "[" + std::to_string(i) + "]";
        const nlohmann::json& e = j[i];
        EventCall& call = calls[i];
        if (!e.is_object()) {
            ctx.Error("expected a call {\"target\", \"component\", \"method\", \"argument\"}");
            continue;
        }
        // A bad key does not end the scan, so one load reports all of them. A rejected entry keeps
        // its slot but gets no target, so InvokeCalls passes over it.
        bool ok = true;
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            if (k == "component" || k == "method") {
                if (!it->is_string()) {
                    ctx.Error("\"" + k + "\" must be a string");
                    ok = false;
                    continue;
                }
                (k == "method" ? call.method : call.component) = it->get<std::string>();
            } else if (k == "argument") {
                call.argument = std::make_shared<const nlohmann::json>(*it);
            } else if (k != "target") {
                ctx.Error("unknown key \"" + k + "\" in a call");
                ok = false;
            }
        }
        if (call.method.empty()) {
            ctx.Error("a call needs a \"method\"");
            continue;
        }
        // With a named component the method can be checked before the target exists. Without one,
        // the check has to wait for the deferred lookup.
        const TypeInfo* type = nullptr;
        if (!call.component.empty()) {
            type = Types::Find(call.component);
            if (!type || type->isAsset) {
                ctx.Error("unknown component type \"" + call.component + "\"");
                continue;
            }
            if (!type->FindMethod(call.method)) {
                ctx.Error(call.component + " has no method \"" + call.method + "\"");
                continue;
            }
        }
        if (!ok || !e.contains("target") || e["target"].is_null()) continue;
        if (!e["target"].is_string()) {
            ctx.Error("\"target\" must be an object path or null");
            continue;
        }
        // Only the token's lifetime matters, not its value. The call owns it and the lookup holds
        // a weak reference.
        call.pendingLoad = std::make_shared<const char>(0);
        std::weak_ptr<const char> alive = call.pendingLoad;
        ctx.DeferObject(e["target"].get<std::string>(), [&calls, i, alive, &ctx](Object* o) {
            // This test must come before calls[i] is touched: after a later read the slot may hold
            // another call or no longer exist.
            if (alive.expired()) return;
            EventCall& c = calls[i];
            c.pendingLoad.reset();
            c.target = o;
            if (!FindCallee(*o, c).second)
                ctx.Error("object \"" + o->Path() + "\" has no component with " + Describe(c));
        });
    }
    ctx.field = field;
}

void WriteEventCalls(const std::vector<EventCall>& calls, nlohmann::json& out) {
    out = nlohmann::json::array();
    for (const EventCall& c : calls) {
        nlohmann::json e;
        // An empty target is written as null, which ReadEventCalls accepts as a call without a
        // target.
        e["target"] = c.target ? nlohmann::json(c.target->Path()) : nlohmann::json();
        if (!c.component.empty()) e["component"] = c.component;
        e["method"] = c.method;
        if (c.argument) e["argument"] = *c.argument;
        out.push_back(std::move(e));
    }
}

}  // namespace engine::detail
