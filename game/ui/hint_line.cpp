/*
 * Chooses one of several active hints to draw and hides the rest through their canvas groups,
 * leaving their active flags alone. Each refresh first records when every hint came up, then picks
 * the winner, sets all the alphas and finally places the winner on screen. The refresh runs from a
 * listener on the interface system's layout event, added on enabling and removed on disabling.
 */
#include "game/ui/hint_line.h"

#include "engine/core/hierarchy_version.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/keep_clear.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/screen_fit.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace game {

CS_TYPE(HintLine) {
    CS_FIELD(hints);
    CS_FIELD(lineY);
}

namespace {

// Returns the group so that the caller can cache it. A hint that has no group and is to be drawn
// needs none, so one is added only the first time a hint must be hidden.
engine::CanvasGroup* SetDrawn(engine::Object& hint, bool drawn, engine::CanvasGroup* group) {
    if (!group && drawn) return nullptr;
    if (!group) {
        group = hint.AddComponent<engine::CanvasGroup>();
        // Set only on a group made here; an authored group keeps its own raycast setting.
        group->blocksRaycasts = false;
    }
    group->alpha = drawn ? 1.0f : 0.0f;
    return group;
}

void SetDrawn(engine::Object& hint, bool drawn) {
    SetDrawn(hint, drawn, hint.GetComponent<engine::CanvasGroup>());
}

}  // namespace

// With since = {7, 9, 0} this returns 1. Once that hint goes off, {7, 0, 0} returns 0, so the
// older hint is drawn again.
size_t HintLine::Pick(std::span<const uint64_t> since) {
    size_t best = since.size();
    for (size_t i = 0; i < since.size(); ++i)
        if (since[i] != 0 && (best == since.size() || since[i] >= since[best])) best = i;
    return best;
}

void HintLine::OnEnable() {
    engine::UISystem* s = engine::UISystem::Ensure();
    if (!s) return;
    // The listener holds a Ref instead of a bare pointer, so a call after this behaviour is gone
    // does nothing.
    listener_ = s->beforeLayout.Add([self = engine::Ref<HintLine>(this)] {
        if (HintLine* h = self.get(); h && h->isActiveAndEnabled()) h->Refresh();
    });
}

void HintLine::OnDisable() {
    if (engine::UISystem* s = engine::UISystem::Get()) s->beforeLayout.Remove(listener_);
    listener_ = 0;
    // Every hint gets its alpha back, as nothing would draw a hidden one again while this
    // behaviour is off.
    for (const engine::Ref<engine::Object>& h : hints)
        if (engine::Object* o = h.get()) SetDrawn(*o, true);
    // After enabling again, all hints then showing get the same count, so the last of them in the
    // list wins.
    since_.clear();
    current_ = nullptr;
}

void HintLine::Refresh() {
    // Counted up before use, so the first stamp is 1 and 0 can stand for a hint that is not
    // showing.
    ++refreshes_;
    since_.resize(hints.size(), 0);
    seen_.resize(hints.size());
    for (size_t i = 0; i < hints.size(); ++i) {
        engine::Object* o = hints[i].get();
        Seen& seen = seen_[i];
        // Each hint's group is looked up again only when the hierarchy changed (adding one
        // below changes it too) or the list names another object.
        if (seen.hint != o || seen.hierarchy != engine::HierarchyVersion()) {
            seen.hint = o;
            seen.group = o ? o->GetComponent<engine::CanvasGroup>() : nullptr;
            seen.hierarchy = engine::HierarchyVersion();
        }
        const bool showing = o && o->activeInHierarchy();
        // The stamp is set on the first refresh that finds the hint showing and kept until it goes
        // off, so staying up does not renew its claim to the line.
        if (!showing) since_[i] = 0;
        else if (since_[i] == 0) since_[i] = refreshes_;
    }
    const size_t win = Pick(since_);
    current_ = win < hints.size() ? hints[win].get() : nullptr;
    // A hint that is off keeps no hidden state, so it draws the moment it next shows.
    for (size_t i = 0; i < hints.size(); ++i) {
        Seen& seen = seen_[i];
        if (!seen.hint) continue;
        // Adding a group for an earlier hint in this loop changes the hierarchy version, so the
        // pointers cached above are fetched again before use.
        if (seen.hierarchy != engine::HierarchyVersion())
            seen.group = seen.hint->GetComponent<engine::CanvasGroup>();
        seen.group = SetDrawn(*seen.hint, since_[i] == 0 || i == win, seen.group);
        // Stamped after SetDrawn, so a group just added for this hint does not by itself make its
        // entry stale.
        seen.hierarchy = engine::HierarchyVersion();
    }
    if (engine::Object* o = current_.get()) Place(*o);
}

// Works in screen pixels to keep clear of obstacles, then converts the result into the parent's
// local space. It leaves the hint where it is when a rectangle is missing or the conversion fails.
void HintLine::Place(engine::Object& hint) const {
    const auto* self = GetComponent<engine::RectTransform>();
    auto* rt = hint.GetComponent<engine::RectTransform>();
    const engine::Object* parentObject = hint.parentObject();
    const auto* parent = parentObject ? parentObject->GetComponent<engine::RectTransform>() : nullptr;
    // The position worked out below is an offset from one anchor point, so a hint with stretched
    // anchors is left alone.
    if (!self || !rt || !parent || rt->anchorMin != rt->anchorMax) return;
    const engine::Canvas* canvas = self->rootCanvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Nothing below moves a widget until the hint is placed at the end: each frame is worked
    // out once.
    const engine::Vec2 own = rt->rect().size();
    // The box the words take, not the whole width their rectangle allows.
    engine::Vec2 size = own;
    if (const auto* text = hint.GetComponent<engine::Text>(); text && text->fontSize > 0) {
        const float used = static_cast<float>(text->fontSizeUsedForBestFit());
        // Best fit may draw smaller than the authored size: a preferred width of 400 at font size
        // 40, drawn at 30, takes 300 units. The rectangle's own width stays the upper limit.
        size.x = std::min(size.x, text->preferredSize().x * used / static_cast<float>(text->fontSize));
    }
    const engine::RectTransform::ScreenMapping line = self->screenMapping();
    const engine::Vec2 wanted = line.LocalToScreen(line.rect.center() + engine::Vec2(0, lineY));
    const std::vector<engine::Rect> keepOut = engine::KeepClear::Current();
    const engine::Vec2 at =
        engine::ScreenFit::Clear(wanted, size * scale, engine::Screen::safeArea(), keepOut);
    const engine::RectTransform::ScreenMapping toParent = parent->screenMapping();
    engine::Vec2 local;
    if (!toParent.ScreenToLocal(at, local)) return;
    const engine::Rect p = toParent.rect;
    const engine::Vec2 anchor = p.min() + p.size() * rt->anchorMin;
    // The point found is the hint's centre, while anchoredPosition places its pivot. With pivot y
    // 0 and a height of 60 the pivot goes 30 below the centre. The full rectangle counts here, not
    // the narrower box of the words.
    rt->anchoredPosition = local - anchor - (engine::Vec2(0.5f) - rt->pivot) * own;
}

}  // namespace game
